/*
 * Tests for the print set-up routines, which drive a PRT_JOB through PRT_RUN onto a recording
 * printer, and for the printing windows that start and stop a run. Each test's fixture installs a
 * 600 dpi recorder with unprintable offsets of 4.2 and 5.1 mm, zeroes the global offsets PRT_OFF_L
 * and PRT_OFF_T, and clears the printing-window hook afterwards. The job() helper builds callbacks
 * that draw through prn::printer(): one framed page with its number, then one text per row. Tests
 * then read the recorder's documents, pages and items, and the message boxes that msg collects.
 */
#include "common/printer_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/files.h"
#include "platform/printer.h"
#include "common/print_windows.h"
#include "shell/shell_fixture.h"
#include "store/state.h"
#include "support/gui.h"

class PrinterSetup : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The recorder stands in for the printer, and each run appends a document to it, so the
        // tests read rec after calling PRT_RUN.
        rec = prn::useRecorderForTests();
        rec->dpi = 600;
        rec->offsetLeftMm = 4.2;
        rec->offsetTopMm = 5.1;
        // The offsets are globals shared by every test, so each test starts at zero until
        // PRT_MGN_READ fills them.
        PRT_OFF_L = PRT_OFF_T = 0;
    }
    void TearDown() override {
        // The hook lambdas capture test locals by reference, so clearing it stops a later window
        // from calling into a finished test.
        IN_NOTE_PRT_SET({});
        ShellFixture::TearDown();
    }
    // A run of `rows` rows, `perPage` a page, each row a text at (20, 30 + 10 * n).
    PRT_JOB job(int rows, int perPage = 100) {
        PRT_JOB j;
        j.rowCount = rows;
        // With perPage 2, rows 0, 2 and 4 start pages, so five rows give three pages.
        j.newPageBefore = [perPage](int r) { return r % perPage == 0; };
        j.drawPageFrame = [](int page) {
            prn::Printer& p = prn::printer();
            p.Box(10, 10, 200, 287);
            p.CurrentX = 150;
            p.CurrentY = 15;
            p.Print(QStringLiteral("%1 頁").arg(page));
        };
        j.drawRow = [perPage](int r) {
            prn::Printer& p = prn::printer();
            p.CurrentX = 20;
            // The y position restarts on each page: with perPage 2, row 3 lands at 30 + 10 * 1 =
            // 40.
            p.CurrentY = 30 + 10 * (r % perPage);
            p.Print(QStringLiteral("備品 %1").arg(r + 1));
        };
        return j;
    }
    prn::Recorder* rec = nullptr;
};

TEST_F(PrinterSetup, MarginsAreReadInMillimetresAtTwipsFiftySixPointSeven) {
    PRT_MGN_READ();
    // At 600 dpi, 4.2 mm is 99.21 pixels, which rounds to 99.
    const int px = qRound(4.2 * 600 / 25.4);
    // 99 pixels are 237.6 twips, and 237.6 / 56.7 is about 4.19 mm, so the rounding to whole
    // pixels shows in the expected value.
    EXPECT_FLOAT_EQ(PRT_OFF_L, float(px * (1440.0 / 600) / 56.7));
    // 5.1 mm is 120.47 pixels, rounded to 120, which is 288 twips or 5.079 mm, inside the 0.05
    // tolerance.
    EXPECT_NEAR(PRT_OFF_T, 5.1, 0.05);
}

TEST_F(PrinterSetup, PointsLandAtPaperCoordinatesPlusCorrectionMinusShiftWhateverTheMargins) {
    PRT_ADJ = {1.5f, -2.0f, 7.0f, 7.0f};  // portrait right, down; landscape right, down
    PRT_JOB j = job(1);
    j.shiftRight = 2;
    ASSERT_EQ(PRT_RUN(j), 1);
    ASSERT_EQ(rec->documents.size(), 1u);
    const prn::Document& d = rec->last();
    // A job that does not set landscape is printed on A4 in portrait.
    EXPECT_EQ(d.paperSize, prn::kPaperA4);
    EXPECT_EQ(d.orientation, prn::kPortrait);
    ASSERT_EQ(d.pages.size(), 1u);
    const prn::Item* t = d.pages[0].findText(QStringLiteral("備品 1"));
    ASSERT_NE(t, nullptr);
    // x is 20 plus the 1.5 portrait correction minus the shift of 2, giving 19.5. y is 30 minus 2,
    // giving 28.
    EXPECT_NEAR(t->px, 20 + 1.5 - 2, 0.05);
    EXPECT_NEAR(t->py, 30 - 2.0, 0.05);
    // The font comes from the page reset that PRT_RUN applies, not from the row callback.
    EXPECT_EQ(t->fontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(t->fontSize, 11);

    // A printer without unprintable margins: the same paper positions.
    rec->offsetLeftMm = rec->offsetTopMm = 0;
    // With both offsets at zero the points stay at 19.5 and 28, so the printer's margins do not
    // move what lands on paper.
    ASSERT_EQ(PRT_RUN(j), 1);
    t = rec->last().pages[0].findText(QStringLiteral("備品 1"));
    EXPECT_NEAR(t->px, 19.5, 0.05);
    EXPECT_NEAR(t->py, 28.0, 0.05);

    // Landscape uses its own pair.
    j.landscape = true;
    ASSERT_EQ(PRT_RUN(j), 1);
    EXPECT_EQ(rec->last().orientation, prn::kLandscape);
    t = rec->last().pages[0].findText(QStringLiteral("備品 1"));
    // Landscape takes the second pair of PRT_ADJ: x is 20 + 7 - 2 = 25 and y is 30 + 7 = 37.
    EXPECT_NEAR(t->px, 20 + 7 - 2, 0.05);
    EXPECT_NEAR(t->py, 30 + 7, 0.05);
}

TEST_F(PrinterSetup, PageResetLeavesPlainMinchoElevenTwoLinesBelowTheOrigin) {
    PRT_SETUP_PORTRAIT();
    PRT_ORIGIN_SET(PRT_ADJ_PORTRAIT);
    prn::Printer& p = prn::printer();
    p.FontBold = p.FontUnderline = p.FontItalic = p.FontStrikethru = true;
    p.FontName = QStringLiteral("ＭＳ ゴシック");
    p.FontSize = 20;
    p.DrawWidth = 5;
    PRT_PAGE_INIT();
    // The second reset must leave the same state. CurrentY is two text heights after both calls,
    // not four, so the reset sets the position rather than adding to it.
    PRT_PAGE_INIT();
    EXPECT_EQ(p.FontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(p.FontSize, 11);
    EXPECT_FALSE(p.FontBold || p.FontItalic || p.FontUnderline || p.FontStrikethru);
    EXPECT_TRUE(p.FontTransparent);
    EXPECT_EQ(p.DrawWidth, 1);
    EXPECT_NEAR(p.CurrentY, 2 * p.TextHeight(), 1e-6);
    p.KillDoc();
    // KillDoc is counted by the recorder and adds no document.
    EXPECT_EQ(rec->killed, 1);
}

TEST_F(PrinterSetup, RowsGoOnNewPagesWithTheirFrame) {
    ASSERT_EQ(PRT_RUN(job(5, 2)), 1);
    const prn::Document& d = rec->last();
    ASSERT_EQ(d.pages.size(), 3u);
    // The second page begins with its frame's number "2 頁", then holds rows 2 and 3, which are
    // numbered from 1 as 備品 3 and 4.
    EXPECT_EQ(d.pages[1].texts(), (QStringList{QStringLiteral("2 頁"), QStringLiteral("備品 3"), QStringLiteral("備品 4")}));
    // The frame callback runs once per page, so the last page holds exactly one box.
    EXPECT_EQ(d.pages[2].count(prn::Item::Box), 1);
}

TEST_F(PrinterSetup, StopBeforeTheFirstPagePrintsNothingAndAsksNothing) {
    // A flag already set when the run begins stops it before any page is drawn. The run returns 0,
    // cancels the document and shows no box.
    PRT_STOP = 1;  // pressed while the set-up yielded
    EXPECT_EQ(PRT_RUN(job(3)), 0);
    EXPECT_TRUE(rec->documents.empty());
    EXPECT_EQ(rec->killed, 1);
    EXPECT_EQ(msg.boxCount(), 0);
    // PRT_RUN does not clear the flag itself, so the test resets it before the next run.
    PRT_STOP = 0;  // the next run starts at 0 and prints
    EXPECT_EQ(PRT_RUN(job(3)), 1);
}

TEST_F(PrinterSetup, PrinterFailureShowsTheRunsTitleAndCancelsTheDocument) {
    // The recorder fails partway through the first page of ten rows. The run returns -1, shows one
    // OK-only box under the job's errorTitle, and keeps no document.
    rec->failAfterItems = 4;
    PRT_JOB j = job(10);
    j.errorTitle = QStringLiteral("台帳印刷");
    msg.expect("プリンタのエラーが発生しました");
    EXPECT_EQ(PRT_RUN(j), -1);
    EXPECT_EQ(msg.lastBox().text, QStringLiteral("プリンタのエラーが発生しました\r印刷を中止します"));
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("台帳印刷"));
    EXPECT_EQ(msg.lastBox().style, int(ui::vbOKOnly));
    EXPECT_TRUE(rec->documents.empty());

    // No printer at all: the set-up passes silently, the first drawing fails.
    rec->failAfterItems = -1;
    rec->noPrinter = true;
    msg.expect("プリンタのエラーが発生しました");
    EXPECT_EQ(PRT_RUN(job(2)), -1);
}

TEST_F(PrinterSetup, PrintingWindowRunsOnlyThePurchaseLedgerAndStopsAtTheNextRow) {
    int runs = 0;
    IN_NOTE_PRT_SET([&] {
        ++runs;
        PRT_RUN(job(3));
    });
    // For any other print kind the window calls no hook and closes itself.
    PRT_KIND = PrintKind::HISTORY_LIST;
    platform::FormInstance<PRT_MSGF>::get()->ShowModal();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(rec->documents.empty());
    EXPECT_FALSE(platform::FormInstance<PRT_MSGF>::exists());

    PRT_KIND = PrintKind::PURCHASE_LEDGER;
    // The window clears PRT_STOP on load and only then calls the hook once.
    PRT_STOP = 1;  // reset when the window loads
    platform::FormInstance<PRT_MSGF>::get()->ShowModal();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(rec->documents.size(), 1u);
    EXPECT_EQ(PRT_STOP, 0);

    // The stop button pressed before the first row.
    IN_NOTE_PRT_SET([&] {
        // Clicking the window's stop button inside the hook sets the flag before PRT_RUN, so the
        // run stops before the first row and adds no document.
        gui::click(platform::FormInstance<PRT_MSGF>::peek()->Command1);
        PRT_RUN(job(3));
    });
    platform::FormInstance<PRT_MSGF>::get()->ShowModal();
    EXPECT_EQ(PRT_STOP, 1);
    EXPECT_EQ(rec->documents.size(), 1u);
    EXPECT_GE(rec->killed, 1);
    EXPECT_FALSE(platform::FormInstance<PRT_MSGF>::exists());
}

// The purchase ledger's document ends in the printing window, where its PDF
// file is written: a file that cannot be written is said there, with its
// name and reason, and never as a printer's error.
TEST_F(PrinterSetup, APdfThePrintingWindowCannotWriteIsNamedWithItsReason) {
    prn::useQtPrinter();
    // The Qt printer writes PDF files, and the file-name question is answered with a path in the
    // temporary directory.
    prn::setTarget(prn::Target::pdfFiles());
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("購入台帳.pdf"));
    prn::setPdfQuestion([&](const QString&) { return pdf; });
    IN_NOTE_PRT_SET([&] {
        PRT_JOB j = job(3);
        j.endDocument = false;  // the window ends it
        j.errorTitle = QStringLiteral("台帳印刷");
        PRT_RUN(j);
    });
    PRT_KIND = PrintKind::PURCHASE_LEDGER;
    // Writes to this file name fail, so the window must report the path and reason under the run's
    // title and leave no partial file.
    files::failWritesForTests(QStringLiteral("購入台帳.pdf"));
    msg.expect(QStringLiteral("PDFファイルを保存できませんでした"));
    platform::FormInstance<PRT_MSGF>::get()->ShowModal();
    // Writes are allowed again before the second showing, which must write the file and show no
    // box.
    files::failWritesForTests(QString());
    ASSERT_EQ(msg.boxCount(), 1);
    EXPECT_EQ(msg.lastBox().text, QStringLiteral("PDFファイルを保存できませんでした\r") + pdf +
                                      QStringLiteral("\r（理由：ディスクの読み書きに失敗しました）\r印刷を中止します"));
    EXPECT_EQ(msg.lastBox().title, QStringLiteral("台帳印刷"));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(platform::FormInstance<PRT_MSGF>::exists());

    // Written, it says nothing.
    platform::FormInstance<PRT_MSGF>::get()->ShowModal();
    EXPECT_TRUE(QFileInfo(pdf).size() > 1000);
    EXPECT_EQ(msg.boxCount(), 1);
    EXPECT_TRUE(msg.done());
}

TEST_F(PrinterSetup, FittingTakesTheFirstSizeDownwardsAtWhichTheTextIsNarrowerThanTheLimit) {
    prn::Printer& p = prn::printer();
    p.FontName = QStringLiteral("ＭＳ 明朝");
    // What trying every size in turn gives.
    auto byEverySize = [&](const QString& text, double from, double to, double limit) {
        for (int k = 0;; ++k) {
            const double s = from - 0.2 * k;
            // The tolerance lets a size such as 9 - 0.2 * 20, which can fall just below 5.0 in
            // floating point, count as reaching `to`.
            if (s <= to + 1e-9) return to;
            p.FontSize = s;
            if (p.TextWidth(text) < limit) return s;
        }
    };
    const QString texts[] = {QStringLiteral("事務机"), QStringLiteral("株式会社ヌミカ精密機器製作所 ABC-1234"),
                             QStringLiteral("K01 計測器・はかり類"), QString(60, QChar(u'備')), QString()};
    for (const QString& t : texts) {
        for (double limit : {5.0, 20.0, 29.0, 32.0, 39.0, 80.0}) {
            for (auto [from, to] : {std::pair{9.0, 5.0}, std::pair{8.0, 6.0}, std::pair{9.0, 9.0}}) {
                const double expected = byEverySize(t, from, to, limit);
                // Resetting to 11 before each call keeps PRT_FONT_FIT from depending on the size
                // left by the previous case. The check after the call shows that it leaves the
                // printer at the chosen size.
                p.FontSize = 11;
                EXPECT_DOUBLE_EQ(PRT_FONT_FIT(t, from, to, limit), expected) << t.toStdString() << " " << limit;
                EXPECT_DOUBLE_EQ(p.FontSize, expected);
            }
        }
    }
}

TEST_F(PrinterSetup, PageRendersToPdfWithTheJapaneseFonts) {
    PRT_ADJ = {};
    ASSERT_EQ(PRT_RUN(job(3)), 1);
    const QString dir = QStringLiteral(ZEMLO_SHOT_DIR);
    QDir().mkpath(dir);
    const QString pdf = dir + QStringLiteral("/printer_setup_page.pdf");
    QFile::remove(pdf);
    prn::writePdf(rec->last(), pdf);
    ASSERT_TRUE(QFileInfo(pdf).size() > 1000);
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty()) GTEST_SKIP() << "pdffonts not installed";
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.waitForFinished(20000));
    const QString out = QString::fromUtf8(fonts.readAllStandardOutput());
    // A font whose name contains "IPA" in the file shows that the Japanese texts were embedded
    // with that font.
    EXPECT_TRUE(out.contains(QStringLiteral("IPA"))) << out.toStdString();
    // Rendering to PNG at 50 dpi is optional, and the test only checks that the image loads.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                                      QStringLiteral("-singlefile"), pdf, dir + QStringLiteral("/printer_setup_page")});
        const QImage img(dir + QStringLiteral("/printer_setup_page.png"));
        EXPECT_FALSE(img.isNull());
    }
}

class PrintWindows : public ShellFixture {};

TEST_F(PrintWindows, StorageListWindowShowsTheNameAndItsStopButtonSetsTheFlag) {
    PRT_MSG2* w = platform::FormInstance<PRT_MSG2>::get();
    w->Show();
    EXPECT_EQ(w->Caption(), QStringLiteral("印刷"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("印刷処理中です"));
    EXPECT_TRUE(w->Label2->text().isEmpty());
    w->Label2->setText(QStringLiteral("理科室"));
    gui::shot(w, QStringLiteral("print_windows_place_prints"));
    auto* f = new PRT_MSGF();  // not loaded: it stands without starting a run
    gui::shot(f, QStringLiteral("print_windows_purchase_ledger"));
    delete f;
    PRT_STOP = 0;
    // The window's stop button only sets PRT_STOP and leaves the window open, so the test unloads
    // it.
    gui::click(w->Command1);
    EXPECT_EQ(PRT_STOP, 1);
    w->Unload();
}

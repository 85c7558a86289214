/*
 * Holds, in one static table, the answer each of the program's questions gets while it ends with
 * nobody to answer, and looks a question up in it. rows() builds the table on its first call and
 * returns the same vector on every later call. rowFor scans that table for fragments the
 * question's text contains and keeps the longest. answerFor turns the row found into its answer
 * code, or 0 where none matched, as the rule ui::setUnattendedRule takes.
 */
#include "shell/unattended_answers.h"

#include "platform/ui.h"

namespace unattended {

const std::vector<Row>& rows() {
    using ui::vbCancel, ui::vbNo, ui::vbYes;
    // A function-local static built on the first call, so every pointer rowFor returns stays valid
    // for the rest of the run. The rows are grouped by what the answer protects. Their order
    // matters only for ties in rowFor, where the earlier of two fragments of the same length wins.
    static const std::vector<Row> table = {
        // ---- removes or replaces the clerk's data: answered as the close box
        {QStringLiteral("件のデータを削除します"), vbNo, QStringLiteral("items, plans, master entries: nothing deleted")},
        {QStringLiteral("件のデータを廃棄処理します"), vbNo, QStringLiteral("no item disposed of")},
        {QStringLiteral("件のデータの保管場所を変更します"), vbNo, QStringLiteral("no place changed")},
        {QStringLiteral("保管場所を削除します"), vbNo, QStringLiteral("no place removed")},
        {QStringLiteral("備品番号を再設定します"), vbNo, QStringLiteral("no item renumbered")},
        {QStringLiteral("備品データを備品区分順に並び替えます"), vbNo, QStringLiteral("the items keep their order")},
        {QStringLiteral("現有数の再計算を行います"), vbNo, QStringLiteral("the plans keep their counts")},
        {QStringLiteral("備品区分の数字ｶﾀｶﾅ等を半角にしますか"), vbNo, QStringLiteral("the master keeps its texts")},
        {QStringLiteral("備品区分以外のデータの変更を行います"), vbNo, QStringLiteral("no entry merged into another")},
        {QStringLiteral("が備品区分に有りません"), vbNo, QStringLiteral("the master is not added to")},
        {QStringLiteral("レジストリデータを削除します"), vbNo, QStringLiteral("the settings stay")},
        {QStringLiteral("リストアを始めます"), vbCancel, QStringLiteral("the register is not replaced by a backup")},
        {QStringLiteral("もう一度リストアしますか"), vbNo, QStringLiteral("the register is not replaced again")},
        {QStringLiteral("データ用フォルダーを作成しますか"), vbNo, QStringLiteral("the data folder stays as it is")},
        {QStringLiteral("パスワードを設定しません"), vbNo, QStringLiteral("the password stays")},
        {QStringLiteral("パスワードは「"), vbNo, QStringLiteral("the password stays")},
        {QStringLiteral("クリックボードにコピーしますか"), vbNo, QStringLiteral("the clipboard keeps what it holds")},
        // ---- starts long work: not started while the program ends
        {QStringLiteral("バックアップを始めます"), vbCancel, QStringLiteral("no backup started")},
        {QStringLiteral("印刷します"), vbNo, QStringLiteral("no print started")},
        {QStringLiteral("印刷をします"), vbNo, QStringLiteral("no print started")},
        {QStringLiteral("印刷しますか"), vbNo, QStringLiteral("no print started")},
        {QStringLiteral("購入年月日順にしますか"), vbNo, QStringLiteral("the list keeps its order")},
        // ---- saves what the clerk typed or changed: answered yes
        {QStringLiteral("データを保存しますか"), vbYes, QStringLiteral("the changes are saved")},
        {QStringLiteral("変更データを保存しますか"), vbYes, QStringLiteral("the changes are saved")},
        {QStringLiteral("未入力データが有ります"), vbYes, QStringLiteral("what was typed is saved")},
        {QStringLiteral("購入年度と購入年月日が違います"), vbYes, QStringLiteral("what was typed is registered")},
        {QStringLiteral("備品番号が重複しています"), vbYes, QStringLiteral("what was typed is saved")},
        {QStringLiteral("データが登録されていません、登録しますか"), vbYes, QStringLiteral("what was typed is registered")},
        {QStringLiteral("保存をやり直しますか"), vbYes, QStringLiteral("the failed save is tried once more")},
        {QStringLiteral("購入年月日が正しくありません"), vbNo, QStringLiteral("a message: the entry stays open")},
        // ---- the window closes; what it could not write is kept by the end
        {QStringLiteral("入力した基準額などを保存せずに閉じますか"), vbYes,
         QStringLiteral("the figures no save could write go to the rescue folder")},
        // ---- a file changed outside: the file on disk stays, the program's version goes beside it
        {QStringLiteral("ほかのプログラムやファイルのコピーで変更されています"), vbYes,
         QStringLiteral("both versions are kept")},
        {QStringLiteral("このプログラムがまだ読み込んでいないファイルです"), vbYes, QStringLiteral("both versions are kept")},
        // ---- the start: stops, writing nothing
        {QStringLiteral("を終了します。"), vbYes, QStringLiteral("the password window lets the program end")},
        {QStringLiteral("複数実行しないでください、実行を中止しますか"), vbYes,
         QStringLiteral("the start stops before anything is written")},
    };
    return table;
}

const Row* rowFor(const QString& prompt) {
    // The longest fragment that the text holds: "変更データを保存しますか"
    // before "データを保存しますか".
    const Row* best = nullptr;
    // Every row is checked, not just the first match. A later match replaces the best only when it
    // is strictly longer: a prompt holding "印刷しますか" (6 characters) also holds "印刷します" (5), and the
    // 6-character row is kept.
    for (const Row& r : rows())
        if (prompt.contains(r.fragment) && (!best || r.fragment.size() > best->fragment.size())) best = &r;
    // Null when no fragment occurs in the prompt, an empty prompt included, since no row's
    // fragment is empty.
    return best;
}

// The style argument is unnamed and unused, so the answer depends on the question's text alone,
// whatever buttons it offers.
int answerFor(const QString& prompt, int) {
    const Row* r = rowFor(prompt);
    // 0 tells the caller that the table has no row for this text.
    return r ? r->answer : 0;
}

}  // namespace unattended

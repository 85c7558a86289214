#!/usr/bin/env python3
"""Tries tools/question_table_check.py on small trees of its own: a question
with its row passes, whatever way its prompt is built (a literal, a constant,
a variable built before the call, a helper's parameter); a question without a
row, two rows that claim one question with different answers, and a row that
answers nothing fail and are named. Run by ctest (make test); the real tree
is checked by the test beside it."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "question_table_check.py")


def table(*rows):
    return "".join('        {QStringLiteral("%s"), %s, QStringLiteral("")},\n' % r for r in rows)


class QuestionTableCheck(unittest.TestCase):
    def run_on(self, rows, sources):
        with tempfile.TemporaryDirectory() as src:
            os.makedirs(os.path.join(src, "shell"))
            os.makedirs(os.path.join(src, "lists"))
            with open(os.path.join(src, "shell", "unattended_answers.cpp"), "w", encoding="utf-8") as f:
                f.write(table(*rows))
            with open(os.path.join(src, "lists", "window.cpp"), "w", encoding="utf-8") as f:
                f.write(sources)
            done = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
            return done.returncode, done.stdout + done.stderr

    SOURCES = (
        'const QString kAsk = QStringLiteral("保存しますか");\n'
        "bool askToPrint(bool has, const QString& question) {\n"
        "    if (!has) return false;\n"
        "    return ui::MsgBox(question, int(ui::vbYesNo) | ui::vbQuestion, kTitle) == ui::vbYes;\n"
        "}\n"
        "void X::B_Click() {\n"
        '    if (!askToPrint(true, QStringLiteral("一覧を印刷しますか？"))) return;\n'
        "    QString prompt = QString::number(n) + QStringLiteral(\"件のデータを削除します\");\n"
        "    ui::MsgBox(prompt, int(ui::vbYesNo), kTitle);\n"
        "    ui::MsgBox(kAsk, ui::vbOKCancel, kTitle);\n"
        '    ui::MsgBox(QStringLiteral("お知らせ"), ui::vbOKOnly, kTitle);\n'
        "}\n")

    def test_every_way_of_building_a_prompt_finds_its_row(self):
        code, out = self.run_on([("件のデータを削除します", "vbNo"), ("保存しますか", "vbYes"), ("印刷しますか", "vbNo")],
                                self.SOURCES)
        self.assertEqual(code, 0, out)
        self.assertIn("3 questions", out)

    def test_a_question_without_its_row_fails(self):
        code, out = self.run_on([("件のデータを削除します", "vbNo"), ("保存しますか", "vbYes")], self.SOURCES)
        self.assertEqual(code, 1, out)
        self.assertIn("lists/window.cpp:4: a question without a row", out)

    def test_rows_that_disagree_and_rows_that_answer_nothing_fail(self):
        # Two rows of one length that the same text holds: neither is the
        # longer, so the table does not say which answer the question gets.
        code, out = self.run_on([("件のデータを削除します", "vbNo"), ("データを削除", "vbYes"), ("を削除します", "vbNo"),
                                 ("保存しますか", "vbYes"), ("印刷しますか", "vbNo"), ("ありません", "vbNo")],
                                self.SOURCES.replace("件のデータを削除します", "データを削除します"))
        self.assertEqual(code, 1, out)
        self.assertIn("rows with different answers", out)
        self.assertIn("the row '件のデータを削除します' answers no question", out)
        self.assertIn("the row 'ありません' answers no question", out)


if __name__ == "__main__":
    unittest.main()

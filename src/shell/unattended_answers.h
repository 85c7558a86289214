// The table of the program's questions and the answer each gets while the
// program ends and nobody can answer (a logout, a shutdown, a terminal's
// Ctrl+C): a question whose yes removes, replaces or discards the clerk's
// data is answered as its close box would (いいえ, キャンセル); a question
// whose yes saves what the clerk typed is answered はい; a question that
// starts work (a print, a backup) is not started. Every question that a
// window, the store or the start asks has its row here
// (tools/question_table_check.py checks the sources against it); the test
// of the end while nobody answers asks each question and expects the answer
// its meaning gives, written there on its own, not read from this table.
#pragma once
#include <QString>

#include <vector>

namespace unattended {

struct Row {
    QString fragment;  // a part of the question's text that no other question holds
    int answer;        // ui::vbYes, ui::vbNo, ui::vbCancel, ...
    QString why;       // what the answer does, in a few words
};

// Every row, in the order of the table.
const std::vector<Row>& rows();
// The row of a question's text; nullptr where the table has none.
const Row* rowFor(const QString& prompt);
// The answer the table gives a question (0 where it has no row): the rule
// ui::setUnattendedRule takes.
int answerFor(const QString& prompt, int style);

}  // namespace unattended

#pragma once
// The category-list print run as a clerk runs it, for the print tests.
#include <QtGlobal>

// The category-list dialog (KUBUN_PRT) opened by the window of form kind
// `kind` (5 the category master, 10 the function-class list, 4 the ledger
// window's breakdown): the category 教材 chosen, every subject too when
// `bySubject`, printed, and the dialog closed.
void printCategoryList(qint16 kind, bool bySubject);

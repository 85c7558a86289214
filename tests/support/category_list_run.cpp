/*
 * Sets FORM_KIND and registers the clerk's steps, choosing 教材, optionally every subject, printing
 * and closing, to run once KUBUN_PRT shows, and only then opens the dialog.
 */
#include "support/category_list_run.h"

#include "category/category_print_dialog.h"
#include "store/state.h"
#include "support/gui.h"

void printCategoryList(qint16 kind, bool bySubject) {
    FORM_KIND = kind;
    gui::whenShown<KUBUN_PRT>([bySubject](KUBUN_PRT* d) {
        gui::choose(d->KUBUN, QStringLiteral("教材"));
        if (bySubject) gui::click(d->B_ALL);
        gui::click(d->B_PRT);
        gui::click(d->B_ESC);
    });
    KUBUN_PRT_SHOW();
}

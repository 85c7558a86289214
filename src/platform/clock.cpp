/*
 * Returns the current date and time, or a fixed value set through setFixed until the seams reset
 * clears it.
 */
#include "platform/clock.h"

#include "platform/seams.h"

namespace clk {
namespace {
QDateTime g_fixed;
}
QDateTime now() {
    if (g_fixed.isValid()) return g_fixed;
    QDateTime l = QDateTime::currentDateTime();
    // Keeps the local wall-clock date and time to the whole second, labelled UTC rather than
    // converted to it.
    return QDateTime(l.date(), QTime(l.time().hour(), l.time().minute(), l.time().second()), Qt::UTC);
}
QDate today() { return now().date(); }
void setFixed(const QDateTime& t) { g_fixed = t; }
[[maybe_unused]] const bool clockSeamReset = seams::onReset([] { setFixed(QDateTime()); });
}  // namespace clk

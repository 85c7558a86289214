#include "platform/seams.h"

#include <vector>

namespace seams {
namespace {
// Made on first use: files register while the program is initialised, in no
// set order.
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> list;
    return list;
}
}  // namespace

bool onReset(void (*reset)()) {
    resets().push_back(reset);
    return true;
}

void resetAll() {
    for (auto reset : resets()) reset();
}

}  // namespace seams

/*
 * Holds one process-wide flag that starts true and stays so until a caller changes it.
 */
#include "core/Present.hpp"

namespace core {

namespace {

struct PresentState {
    bool presenting = true;
};

PresentState state;

}  // namespace

void SetPresenting(bool presenting) { state.presenting = presenting; }

bool IsPresenting() { return state.presenting; }

}  // namespace core

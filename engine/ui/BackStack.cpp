/*
 * Keeps the open popups as plain pointers in one list, newest at the back; it doesn't own them, so
 * a handler must be removed before it is destroyed.
 */
#include "engine/ui/BackStack.h"

#include <algorithm>
#include <vector>

namespace Korvane::BackStack {
namespace {
std::vector<BackHandler*>& Stack() {
  static std::vector<BackHandler*> stack = [] {
    std::vector<BackHandler*> s;
    s.reserve(8);
    return s;
  }();
  return stack;
}
}  // namespace

void Push(BackHandler* handler) {
  if (!handler) return;
  Remove(handler);
  Stack().push_back(handler);
}

void Remove(BackHandler* handler) { std::erase(Stack(), handler); }

bool CloseTop() {
  auto& s = Stack();
  if (s.empty()) return false;
  BackHandler* top = s.back();
  if (!top->OnBack()) return false;
  // Removed by pointer, not by position, as OnBack may itself have changed the stack.
  Remove(top);
  return true;
}

int Count() { return static_cast<int>(Stack().size()); }

}  // namespace Korvane::BackStack

#include "engine/core/Ref.h"

namespace slant {

Handled::Handled() : handle_(HandleTable::Acquire(this)) {}
Handled::~Handled() { HandleTable::Release(handle_); }

namespace {
// Room for the handles of a busy scene, so objects made in play do not grow the table.
constexpr std::size_t kReservedHandles = 8192;
}  // namespace

std::vector<HandleTable::Slot>& HandleTable::Slots() {
  static std::vector<Slot> slots = [] {
    std::vector<Slot> s(1);  // slot 0 stays unused so a zero handle is always empty
    s.reserve(kReservedHandles);
    return s;
  }();
  return slots;
}

std::vector<std::uint32_t>& HandleTable::FreeList() {
  static std::vector<std::uint32_t> free = [] {
    std::vector<std::uint32_t> f;
    f.reserve(kReservedHandles);
    return f;
  }();
  return free;
}

Handle HandleTable::Acquire(Handled* target) {
  auto& slots = Slots();
  auto& free = FreeList();
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].target = target;
  return {index, slots[index].generation};
}

void HandleTable::Release(Handle h) {
  auto& slots = Slots();
  if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
  slots[h.index].target = nullptr;
  ++slots[h.index].generation;
  if (slots[h.index].generation == 0) slots[h.index].generation = 1;
  FreeList().push_back(h.index);
}

}  // namespace slant

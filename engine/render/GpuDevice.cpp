/*
 * Holds the process-wide current device pointer, cleared when that device is destroyed, and
 * numbers devices from 1 so GPU handles can name their owner.
 */
#include "engine/render/GpuDevice.h"

namespace Korvane {
namespace {
GpuDevice*& CurrentDevice() {
  static GpuDevice* d = nullptr;
  return d;
}
}  // namespace

GpuDevice::GpuDevice() {
  static uint32_t next = 0;
  id_ = ++next;
}

GpuDevice::~GpuDevice() {
  if (CurrentDevice() == this) CurrentDevice() = nullptr;
}

GpuDevice* GpuDevice::Current() { return CurrentDevice(); }
void GpuDevice::SetCurrent(GpuDevice* device) { CurrentDevice() = device; }

}  // namespace Korvane

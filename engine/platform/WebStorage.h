// Files in the browser live in memory; the page mirrors the persistent data folder to the browser's
// storage (IndexedDB), loading it before the game starts. A durable write there is a copy to storage.
#pragma once
#include <string>

namespace Korvane::Platform::WebStorage {

// True in the browser when the page keeps a storage copy of the persistent data folder.
bool Active();
// Asks the page to copy the folder's changes to storage now. Asynchronous: the page runs one copy at
// a time and runs another after it when asked meanwhile, so the last write always reaches storage.
void Persist(const std::string& folder);

}  // namespace Korvane::Platform::WebStorage

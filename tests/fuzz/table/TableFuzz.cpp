// A stored preference table's text: the deciphering and the JSON record
// reading of the load path. The first byte picks what the rest is:
//   even: the stored (enciphered) value, deciphered and read as the load
//         path does;
//   odd:  the deciphered JSON, read as every table record;
//   0xFD: the stored value, loaded through a real store (with its recovery
//         steps, which save; rarer, as they are slow);
//   0xFF: the deciphered JSON, enciphered and then loaded through the store.
#include "engine/core/Log.h"
#include "engine/io/KeyValueStore.h"
#include "game/data/DeviceData.h"
#include "game/data/Encryption.h"
#include "game/data/PlayerPrefManager.h"
#include "game/data/TestUserData.h"
#include "game/data/UserData.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The store lives in memory-backed storage where there is some, so the
// saves of the recovery path cost little.
class ScratchStore {
 public:
  ScratchStore() {
    std::error_code ignored;
    const std::filesystem::path shm = "/dev/shm";
    const auto base =
        std::filesystem::is_directory(shm, ignored) ? shm : std::filesystem::temp_directory_path();
    _directory = base / ("grimsew-fuzz-table-" + std::to_string(::getpid()));
    Manager.UseStore(std::make_shared<engine::KeyValueStore>(_directory));
  }
  ~ScratchStore() {
    std::error_code ignored;
    std::filesystem::remove_all(_directory, ignored);
  }
  ScratchStore(const ScratchStore&) = delete;
  ScratchStore& operator=(const ScratchStore&) = delete;

  Velmo::PlayerPrefManager Manager;

 private:
  std::filesystem::path _directory;
};

template <class T>
void LoadStored(ScratchStore& scratch, std::string_view stored) {
  engine::KeyValueStore& store = *scratch.Manager.Store();
  store.DeleteAll();
  store.SetString(Velmo::PlayerPrefManager::GetKey<T>(), stored);
  (void)scratch.Manager.LoadTable<T>();
}

void ReadDeciphered(ScratchStore& scratch, std::string_view text) {
  engine::json::FieldErrors errors;
  const auto json = engine::json::Parse(text, errors);
  // The load path takes an object or null and nothing else.
  if (!json || !json->is_object()) return;
  (void)scratch.Manager.ReadTable<Velmo::UserData>("User", *json);
  (void)scratch.Manager.ReadTable<Velmo::DeviceData>("Device", *json);
  (void)scratch.Manager.ReadTable<Velmo::TestUserData>("TestUser", *json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchStore* scratch = [] {
    engine::Log::SetLevel(engine::LogLevel::Off);
    return new ScratchStore();
  }();
  static const struct Cleanup {
    ~Cleanup() { delete scratch; }
  } cleanup;
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  if (mode == 0xFF) {
    auto stored = Velmo::Encryption::Encrypt(rest);
    if (stored) LoadStored<Velmo::UserData>(*scratch, stored.Value());
  } else if (mode == 0xFD) {
    LoadStored<Velmo::UserData>(*scratch, rest);
  } else if (mode % 2 == 1) {
    ReadDeciphered(*scratch, rest);
  } else if (auto text = Velmo::Encryption::Decrypt(rest)) {
    ReadDeciphered(*scratch, text.Value());
  }
  return 0;
}

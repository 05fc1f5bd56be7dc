#pragma once

#include "engine/io/KeyValueStore.h"
#include "game/core/Manager.h"
#include "game/data/DataSelf.h"
#include "game/data/Encryption.h"
#include "game/data/PlayerPrefManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace Velmo::testing {

/// A fresh engine and hub whose preference manager keeps its tables in a
/// store of its own in a new temporary directory.
class TablesFixture : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    Singleton<>::ResetQuittingForNewRun();
    _store = std::make_shared<engine::KeyValueStore>(_dir);
    Prefs()->UseStore(_store);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Singleton<>::ResetQuittingForNewRun();
    _store.reset();
  }

  PlayerPrefManager* Prefs() { return Manager::GetInstance()->PlayerPref.get(); }
  DataSelf* Self() { return DataSelf::GetInstance(); }
  engine::KeyValueStore& Store() { return *_store; }

  /// The deciphered text stored under key.
  std::string StoredJson(const std::string& key) {
    auto text = Encryption::Decrypt(_store->GetString(key));
    EXPECT_TRUE(text) << key << ": " << text.Error();
    return text ? text.Value() : std::string();
  }
  void StoreJson(const std::string& key, const std::string& json) {
    _store->SetString(key, Encryption::Encrypt(json).Value());
  }
  /// What a later run would find on disk.
  std::unique_ptr<engine::KeyValueStore> ReadDisk() {
    return std::make_unique<engine::KeyValueStore>(_dir);
  }

  testing_support::TempDir _dir{"tables"};
  std::shared_ptr<engine::KeyValueStore> _store;
};

}  // namespace Velmo::testing

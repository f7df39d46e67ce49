#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "engine/scene/content/ResourceLocation.h"
#include "scene/assets/IAssetBatchLoader.h"
#include "scene/assets/IAssetSource.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora {

class AssetBatchLoader : public IAssetBatchLoader, public std::enable_shared_from_this<AssetBatchLoader> {
 public:
  static constexpr std::size_t kListBatchSize = 25;
  // The status text: a format with {0} (loaded) and {1} (all), from the UI
  // table, else the fallback of the content language.
  static constexpr std::string_view kStatusKey = "scene.loading.templates";
  static constexpr std::string_view kStatusFallbackRu = "Загрузка модели: {0} из {1}";
  static constexpr std::string_view kStatusFallbackEn = "Loading the model: {0} of {1}";

  using Deps = engine::Inject<IAssetSource, ILogService, ISettingsService, ILocalizationService>;
  AssetBatchLoader(std::shared_ptr<IAssetSource> source, std::shared_ptr<ILogService> log,
                   std::shared_ptr<ISettingsService> settings, std::shared_ptr<ILocalizationService> localization);

  engine::Task<std::vector<LoadedAsset>> LoadListAsync(std::vector<std::string> assets, ProgressPtr<float> progress,
                                                       engine::CancellationToken token) override;
  engine::Task<std::vector<LoadedAsset>> LoadOneAsync(std::string asset, ProgressPtr<float> progress,
                                                      engine::CancellationToken token) override;
  engine::Task<std::vector<LoadedAsset>> LoadByKeysAsync(std::vector<std::string> keys, ProgressPtr<float> progress,
                                                         ProgressPtr<std::string> status,
                                                         engine::CancellationToken token) override;
  engine::Task<bool> AreLoadedAsync(std::vector<std::string> keys, engine::CancellationToken token) override;

  // The primary keys of the locations this loader has loaded.
  const std::set<std::string>& LoadedKeys() const { return loadedKeys_; }
  std::string StatusText(std::size_t done, std::size_t total);

 private:
  // The template locations behind one text (the label's when the address
  // lists none); empty when neither does.
  engine::Task<std::vector<engine::ResourceLocation>> ResolveAsync(const std::string& text);

  std::shared_ptr<IAssetSource> source_;
  std::shared_ptr<ILogService> log_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILocalizationService> localization_;
  std::set<std::string> loadedKeys_;
};

}  // namespace velmora

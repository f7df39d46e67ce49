#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/Text.h"
#include "learning/IKeyedObjectRegistry.h"
#include "learning/IPartInstantiator.h"
#include "learning/IPartSourceResolver.h"
#include "learning/IStructurePartLoader.h"
#include "scene/structures/StructureCatalog.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora::learning {

// Finds a structure in the scene by the name a cue gives, or loads the model
// part that holds it. Parts loaded ahead of need stay inactive and tracked
// until a cue uses them (then they belong to the scene for good) or they are
// unloaded. Concurrent loads of one part key (ignoring case) share one load,
// which runs under the token of no single caller: each caller's token ends
// only its own wait, so cancelling one cue never cancels another's load.
class StructurePartLoader final : public IStructurePartLoader,
                                  public std::enable_shared_from_this<StructurePartLoader> {
 public:
  static constexpr std::string_view kDyingSuffix = " (unloaded)";

  using Deps = engine::Inject<ISceneFacade, IPartSourceResolver, IPartInstantiator, StructureCatalog,
                              IKeyedObjectRegistry, ILogService>;
  StructurePartLoader(std::shared_ptr<ISceneFacade> facade, std::shared_ptr<IPartSourceResolver> sources,
                      std::shared_ptr<IPartInstantiator> instantiator, std::shared_ptr<StructureCatalog> catalog,
                      std::shared_ptr<IKeyedObjectRegistry> keyed, std::shared_ptr<ILogService> log);
  ~StructurePartLoader() override;

  engine::Task<PartLoadResult> LoadPartAsync(std::string name, CueTargetKind kind, std::optional<std::string> partKey,
                                             std::string childName, bool focus,
                                             engine::CancellationToken token) override;
  engine::Task<void> EnsurePartLoadedAsync(std::string name, engine::CancellationToken token) override;
  void UnloadPartsExcept(const std::vector<std::string>& keepNames) override;

  // A_B gives A; a name starting with '_' or without '_' stays as it is.
  static std::string GetPartKey(std::string_view name, std::string_view explicitKey = {});
  // A_B gives B; A_ and A stay as they are.
  static std::string GetNameSuffix(std::string_view name);

  bool IsTracked(std::string_view key) const { return loadedParts_.contains(std::string(key)); }

 private:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;
  struct Outcome {
    ObjectPtr Part;
    bool Created = false;
  };
  template <class V>
  using KeyMap = std::unordered_map<std::string, V, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual>;

  ObjectPtr ModelRoot() const;
  ObjectPtr FindPartInScene(std::string_view name) const;
  engine::Task<Outcome> GetOrLoadPartAsync(std::string key, engine::CancellationToken token);
  engine::Task<Outcome> LoadPartCoreAsync(std::string key);
  engine::Task<void> WatchPendingLoadAsync(std::string key, engine::Task<Outcome> load);
  engine::Task<PartLoadResult> LoadByNameAsync(std::string name, std::string alternative,
                                               engine::CancellationToken token);
  engine::Task<PartLoadResult> LoadChildAsync(std::string name, std::optional<std::string> partKey,
                                              std::string childName, bool focus, engine::CancellationToken token);
  void StopTrackingPart(const std::string& key, const ObjectPtr& object);
  ObjectPtr FindMarkerChild(const ObjectPtr& part, const std::string& child) const;
  void ShowChildPin(const ObjectPtr& part, const std::string& child);
  void ShowAllPins(const ObjectPtr& part);
  void ForceShowInfo(const ObjectPtr& part, const std::vector<PlacementRecord>& records);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<ISceneFacade> facade_;
  std::shared_ptr<IPartSourceResolver> sources_;
  std::shared_ptr<IPartInstantiator> instantiator_;
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<IKeyedObjectRegistry> keyed_;
  KeyMap<engine::Task<Outcome>> pendingLoads_;
  KeyMap<ObjectPtr> loadedParts_;
  // Cancelled when the loader goes: shared loads end with it.
  engine::CancellationTokenSource lifetime_;
};

}  // namespace velmora::learning

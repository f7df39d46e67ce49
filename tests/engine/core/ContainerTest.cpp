/*
 * Checks the dependency container: bindings map a contract, optionally with an id, to a class, a
 * factory function, an instance or a scene component, and Resolve builds or finds the object. The
 * small types declare what they need in a Deps alias, which the container reads to fill their
 * constructor or Construct method. The tests compare object identity to tell the lifetimes apart,
 * and expect ContainerException when a request has no binding, several bindings or a cycle.
 */
#include "engine/core/Container.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "support/EngineTest.h"

namespace {

using engine::Container;
using engine::ContainerException;

struct ILog {
  virtual ~ILog() = default;
  virtual std::string Name() const = 0;
};
struct IStore {
  virtual ~IStore() = default;
};
struct ConsoleLog : ILog {
  std::string Name() const override { return "console"; }
};
// Two contracts, one class: used to show AsSingle sharing.
struct History : IStore, ILog {
  using Interfaces = engine::Interfaces<IStore, ILog>;
  std::string Name() const override { return "history"; }
};

struct IRule {
  virtual ~IRule() = default;
  virtual int Id() const = 0;
};
// Each N gives a distinct class, so several rules can be bound to one contract and told apart by
// Id().
template <int N>
struct Rule : IRule {
  int Id() const override { return N; }
};

// The entries of Deps stand in the same order as the constructor parameters. A list arrives as a
// vector, an optional one as a null pointer when nothing is bound, the float by its id and by
// value, and the string from the binding's own arguments.
struct Service {
  using Deps = engine::Inject<ILog, engine::InjectList<IRule>, engine::InjectOptional<IStore>,
                              engine::InjectId<float, "Opacity">, engine::InjectArg<std::string>>;
  Service(std::shared_ptr<ILog> log, std::vector<std::shared_ptr<IRule>> rules, std::shared_ptr<IStore> store,
          float opacity, std::string label)
      : log(std::move(log)), rules(std::move(rules)), store(std::move(store)), opacity(opacity), label(std::move(label)) {}
  std::shared_ptr<ILog> log;
  std::vector<std::shared_ptr<IRule>> rules;
  std::shared_ptr<IStore> store;
  float opacity;
  std::string label;
};

// Asks for an IStore that its test never binds, so resolving it has to fail.
struct NeedsMissing {
  using Deps = engine::Inject<IStore>;
  explicit NeedsMissing(std::shared_ptr<IStore>) {}
};

// Declared ahead because CycleA names CycleB before that type is defined.
struct CycleB;
struct CycleA {
  using Deps = engine::Inject<CycleB>;
  explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleB {
  using Deps = engine::Inject<CycleA>;
  explicit CycleB(std::shared_ptr<CycleA>) {}
};

class ContainerTest : public velmora::testing::EngineTest {};

TEST_F(ContainerTest, TwoContractsOfOneSingleShareItsInstance) {
  Container container;
  container.Bind<IStore>().To<History>().AsSingle();
  container.Bind<History>().AsSingle();
  auto store = container.Resolve<IStore>();
  auto history = container.Resolve<History>();
  // History has two bases, and a base pointer may differ in address from the object's own. Casting
  // to IStore first makes the comparison one of the same subobject.
  EXPECT_EQ(store.get(), static_cast<IStore*>(history.get()));
}

TEST_F(ContainerTest, ResolveAliasesAndAllInterfacesYieldTheSameObject) {
  Container container;
  container.BindInterfacesAndSelfTo<History>().AsSingle();
  // FromResolve makes this binding an alias: it forwards to the History binding and creates no
  // object of its own.
  container.Bind<ILog>().WithId("alias").To<History>().FromResolve();
  auto self = container.Resolve<History>();
  EXPECT_EQ(container.Resolve<IStore>().get(), static_cast<IStore*>(self.get()));
  EXPECT_EQ(container.Resolve<ILog>().get(), static_cast<ILog*>(self.get()));
  EXPECT_EQ(container.Resolve<ILog>("alias").get(), static_cast<ILog*>(self.get()));
}

TEST_F(ContainerTest, CachedIsPerBindingAndTransientIsNewEachTime) {
  Container container;
  container.Bind<ILog>().To<ConsoleLog>().AsCached();
  container.Bind<ConsoleLog>().AsCached();
  container.Bind<History>().AsTransient();
  EXPECT_EQ(container.Resolve<ILog>(), container.Resolve<ILog>());
  // Both bindings name ConsoleLog, yet AsCached keeps one instance per binding, so the two objects
  // differ. With AsSingle they would be shared, as the first test shows for History.
  EXPECT_NE(container.Resolve<ILog>().get(), static_cast<ILog*>(container.Resolve<ConsoleLog>().get()));
  // Both temporaries live until the comparison ends, so the second object cannot reuse the address
  // of the first.
  EXPECT_NE(container.Resolve<History>(), container.Resolve<History>());
}

TEST_F(ContainerTest, ConstructorInjectionWithListsIdsOptionalsAndArguments) {
  Container container;
  container.Bind<ILog>().To<ConsoleLog>().AsSingle();
  // The ids are bound as 3, 1, 2 so that a list sorted by id could not pass for one in binding
  // order.
  container.Bind<IRule>().To<Rule<3>>().AsSingle();
  container.Bind<IRule>().To<Rule<1>>().AsSingle();
  container.Bind<IRule>().To<Rule<2>>().AsSingle();
  container.Bind<float>().WithId("Opacity").FromInstance(std::make_shared<float>(0.2f));
  container.Bind<Service>().AsSingle().WithArguments(std::string("extra"));
  auto service = container.Resolve<Service>();
  ASSERT_EQ(service->rules.size(), 3u);
  EXPECT_EQ(service->rules[0]->Id(), 3);  // binding order
  EXPECT_EQ(service->rules[1]->Id(), 1);
  EXPECT_EQ(service->rules[2]->Id(), 2);
  // No IStore is bound, and an optional dependency then becomes null where a plain one would
  // throw.
  EXPECT_EQ(service->store, nullptr);
  EXPECT_FLOAT_EQ(service->opacity, 0.2f);
  EXPECT_EQ(service->label, "extra");
  EXPECT_EQ(service->log->Name(), "console");
}

TEST_F(ContainerTest, FactoryFunctionsAndInstances) {
  Container container;
  int built = 0;
  // The counter is captured by reference, so it shows how often the factory ran: two resolves, one
  // build.
  container.Bind<ILog>().FromMethod([&](Container&) {
    ++built;
    return std::make_shared<ConsoleLog>();
  }).AsSingle();
  auto instance = std::make_shared<History>();
  container.Bind<IStore>().FromInstance(instance);
  EXPECT_EQ(container.Resolve<ILog>(), container.Resolve<ILog>());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(container.Resolve<IStore>(), instance);
}

// Engine objects the container cannot build itself bind to given instances.
struct Unbuildable {
  explicit Unbuildable(int value) : value(value) {}
  int value;
};

TEST_F(ContainerTest, ClassesWithoutAConstructorItCanCallBindToInstances) {
  Container container;
  container.Bind<Unbuildable>().WithId("highlight").FromInstance(std::make_shared<Unbuildable>(7));
  // Binding a class whose constructor needs an int is accepted; the error comes only when it is
  // resolved. The instance bound under "highlight" does not serve a request without an id.
  container.Bind<Unbuildable>().AsSingle();
  EXPECT_EQ(container.Resolve<Unbuildable>("highlight")->value, 7);
  EXPECT_THROW(container.Resolve<Unbuildable>(), ContainerException);
}

TEST_F(ContainerTest, MissingBindingNamesTheContract) {
  Container container;
  container.Bind<NeedsMissing>().AsSingle();
  // Caught by hand because the message is checked too: it has to name both the missing contract
  // and the class that asked for it.
  try {
    container.Resolve<NeedsMissing>();
    FAIL() << "expected a container error";
  } catch (const ContainerException& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("IStore"), std::string::npos) << message;
    EXPECT_NE(message.find("NeedsMissing"), std::string::npos) << message;
  }
  EXPECT_THROW(container.Resolve<ILog>(), ContainerException);
}

TEST_F(ContainerTest, SeveralBindingsForASingleResolveAndCyclesAreErrors) {
  Container container;
  container.Bind<ILog>().To<ConsoleLog>().AsSingle();
  container.Bind<ILog>().To<History>().AsSingle();
  EXPECT_THROW(container.Resolve<ILog>(), ContainerException);
  // Two bindings are ambiguous for Resolve but valid for ResolveAll, which returns both.
  EXPECT_EQ(container.ResolveAll<ILog>().size(), 2u);
  container.Bind<CycleA>().AsSingle();
  container.Bind<CycleB>().AsSingle();
  // Binding the cycle raises nothing; resolving A needs B, which needs A again, and that must end
  // in an exception instead of endless recursion.
  EXPECT_THROW(container.Resolve<CycleA>(), ContainerException);
}

// Components receive their dependencies through Construct, not a constructor. Awake records
// whether the log was there by then, with "none" standing for a component that woke too early.
struct Injected : engine::MonoBehaviour {
  using Deps = engine::Inject<ILog>;
  void Construct(std::shared_ptr<ILog> injected) { log = std::move(injected); }
  void Awake() override { nameAtAwake = log ? log->Name() : "none"; }
  std::shared_ptr<ILog> log;
  std::string nameAtAwake;
};

TEST_F(ContainerTest, ComponentsFromTheSceneOrOnNewObjectsAreInjected) {
  Container container;
  container.Bind<ILog>().To<ConsoleLog>().AsSingle();
  auto holder = engine::GameObject::Create("holder");
  // The holder is inactive, and the lookup in the scene must still find its component.
  holder->SetActive(false);
  auto existing = holder->AddComponent<Injected>();
  container.Bind<Injected>().WithId("scene").FromComponentInScene().AsSingle();
  container.Bind<Injected>().FromNewComponentOnNewGameObject().AsSingle().NonLazy();
  // Creates the objects of NonLazy bindings up front; the Resolve that follows asks for the
  // component by its contract without an id.
  container.CreateNonLazy();
  auto fresh = container.Resolve<Injected>();
  EXPECT_EQ(fresh->nameAtAwake, "console");  // injected before it woke
  EXPECT_NE(fresh, existing);
  EXPECT_EQ(container.Resolve<Injected>("scene"), existing);
  EXPECT_EQ(existing->log->Name(), "console");
}

}  // namespace

/*
 * Resolves a name to a spawn operation of the kinds catalogue, then puts that operation's template
 * into the world. Both public spawns take the same path, resolve and then place, and differ only
 * in the position. Failures are logged and place nothing, so a wrong name in a stage script does
 * not stop the battle.
 */
#include "opponents/CreateEnemyManager.hpp"

#include "opponents/TemplateCopies.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"

namespace game {
namespace {

constexpr const char* kTemplatePrefix = "template:";

std::optional<KindCatalogue::SpawnOperation> lookUp(const KindCatalogue& kinds, const std::string& what) {
    // A search pinned to position 0 is a starts-with test: "template:X" looks up template "X", and
    // anything else is taken as an operation name.
    if (what.rfind(kTemplatePrefix, 0) == 0)
        return kinds.operationPlacing(engine::TemplateRef{what.substr(std::char_traits<char>::length(kTemplatePrefix))});
    return kinds.operation(what);
}

}  // namespace

std::string CreateEnemyManager::placingProblem(const KindCatalogue& kinds, const std::string& what) {
    if (lookUp(kinds, what)) return {};
    return what.rfind(kTemplatePrefix, 0) == 0 ? "no kind of records/Kinds.json lists \"" + what + "\""
                                               : "no spawn operation \"" + what + "\" in records/Kinds.json";
}

std::optional<KindCatalogue::SpawnOperation> CreateEnemyManager::resolve(const std::string& what) const {
    if (!_Kinds) {
        engine::Log::error("CreateEnemyManager: 種類の一覧 (_Kinds) がないので " + what + " を出せません。");
        return std::nullopt;
    }
    auto operation = lookUp(*_Kinds, what);
    if (!operation) engine::Log::error("CreateEnemyManager: " + placingProblem(*_Kinds, what) + "。何も出しません。");
    return operation;
}

void CreateEnemyManager::spawn(const std::string& operation) {
    if (const auto found = resolve(operation)) place(*found, operation, transform().position());
}

void CreateEnemyManager::spawnAt(const std::string& what, engine::Vec3 at) {
    if (const auto found = resolve(what)) place(*found, what, at);
}

void CreateEnemyManager::place(const KindCatalogue::SpawnOperation& operation, const std::string& name,
                               engine::Vec3 at) {
    // An operation can resolve and still have no template, so this is checked apart from the name.
    // Numbers count from 1: number 3 in a list of 2 is reported as a short list, number 2 as an
    // empty entry.
    const engine::TemplateRef* ref = operation.templateRef();
    if (!ref) {
        const std::size_t size = operation.kind->templates().size();
        const std::string problem = static_cast<std::size_t>(operation.number) > size
                                        ? "リストには " + std::to_string(size) + " 個しかありません"
                                        : "その欄が空です";
        engine::Log::error("CreateEnemyManager: " + name + " は " + operation.kind->list() + " の " +
                           std::to_string(operation.number) + " 番目のテンプレートを使いますが、" + problem +
                           "。何も出しません。");
        return;
    }
    // The operation decides whether a fresh copy is made or one is taken from the pool; both are
    // placed at rotation 0.
    if (operation.creates())
        createCopy(world(), *ref, at, 0);
    else
        spawnPooled(world(), *ref, at, 0);
}

}  // namespace game

/*
 * Turns JSON text into live objects, shared assets and calls. Scenes and template copies take the
 * same path: the text is parsed, a FileContext builds dormant objects from it, and finish settles
 * references, runs the checks and wakes the objects; if building or finishing throws, the objects
 * made so far are discarded. Text handed in by the add methods comes before files in the content
 * folder. Resolved templates and loaded assets are cached, while a scene is parsed anew for each
 * load. A world reaches all this through the functions that install gives it.
 */
#include "platform/engine/ContentLibrary.hpp"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/engine/AssetTypes.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/LoadContext.hpp"
#include "platform/engine/World.hpp"
#include "platform/json/BoundedJson.hpp"

namespace engine {
namespace {

// Bounds a chain of "base" templates, which also ends a loop. Depth starts at 0, so a template may
// have 16 bases above it and the 17th is refused.
constexpr int kMaxBaseDepth = 16;
// Objects inside objects, templates' included: building and waking recurse once per level.
constexpr int kMaxObjectDepth = 64;

// Names become paths under the content folder, so they may not climb out of it.
bool safeName(const std::string& name) {
    // ".." is refused anywhere in the name, so "a..b" fails as well as "../x".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.')) return false;
    return true;
}

const std::set<std::string>& objectKeys() {
    static const std::set<std::string> keys{"name", "tag", "active", "position", "rotation", "scale",
                                            "components", "children", "template", "set"};
    return keys;
}

// Finds the node of an object tree by a "Child/GrandChild" path ("" is the root).
nlohmann::json* findNode(nlohmann::json& root, const std::string& path) {
    if (path.empty()) return &root;
    nlohmann::json* node = &root;
    std::stringstream parts(path);
    std::string part;
    // Each part goes one level down: "Body/Arm" finds the root's child "Body" and then its child
    // "Arm". Among children of the same name the first is followed and the others are not tried.
    while (std::getline(parts, part, '/')) {
        nlohmann::json* next = nullptr;
        // Tested first because operator[] on a non-const object would add an empty "children" key
        // to the tree.
        if (node->contains("children"))
            for (auto& child : (*node)["children"])
                if (child.value("name", "") == part) {
                    next = &child;
                    break;
                }
        if (!next) return nullptr;
        node = next;
    }
    return node;
}

}  // namespace

// The context of one file being loaded: where errors point, and the objects it has made so far.
class ContentLibrary::FileContext : public LoadContext {
public:
    // Asset and template files are read without a world; only object files need one.
    FileContext(ContentLibrary& lib, World* world, std::string fileName) : lib_(lib), world_(world) {
        file = std::move(fileName);
    }

    World& world() override {
        // world_ is null for assets, for merging a template with its base and for calls parsed on
        // their own.
        if (!world_) fail("this file cannot refer to objects");
        return *world_;
    }
    // Takes work that must wait until the whole file is built, such as a reference to an object
    // that comes later in it.
    void defer(std::function<void()> fn) override { deferred_.push_back(std::move(fn)); }
    // Looks in this file's roots first, then below the template's root, then in the world, so a
    // copy finds its own parts before objects of the same name elsewhere. For "Menu/Close", a root
    // "Menu" without a child "Close" is passed over and the search goes on.
    GameObject* findObject(std::string_view path) override {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        for (auto* root : roots_) {
            if (root->name() != head) continue;
            if (slash == std::string_view::npos) return root;
            if (auto* found = root->findChild(path.substr(slash + 1))) return found;
        }
        // Inside a template, paths are relative to its root.
        if (templateRoot_)
            if (auto* found = templateRoot_->findChild(path)) return found;
        return world_ ? world_->findByPath(path) : nullptr;
    }
    Call parseCall(const nlohmann::json& j) override {
        Call c = lib_.parseCall(j, *this);
        // The parser has failed by now if the operation is unknown, so the pointer can be
        // followed.
        if (c.operation->check) checkWhenMade(c);
        return c;
    }
    bool templateExists(const std::string& name) override { return lib_.templateExists(name); }
    bool spriteExists(const std::string& name) override {
        // Recorded whether or not the sprite exists. loadScene empties the set, so it holds the
        // names asked about since the latest scene load began.
        lib_.spritesNamed_.insert(name);
        return lib_.spriteExists(name);
    }
    bool cueExists(const std::string& name) override {
        lib_.cuesNamed_.insert(name);
        return lib_.cueExists(name);
    }
    AssetRef asset(const std::string& kind, const std::string& name) override {
        return lib_.asset(kind, name);
    }

    GameObject& build(const nlohmann::json& node, GameObject* parent, const std::string& parentPath);
    // Resolves references, then wakes the objects; on failure removes what was made.
    void finish() {
        for (std::size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
        deferred_.clear();
        // Checks follow the references because they may read fields that these fill in. They come
        // before waking, so a file that fails one is discarded before its objects are awakened.
        for (const auto& check : checks_) check();
        checks_.clear();
        // world_ is not null here or in discard: only loadScene and instantiate call them, and
        // both pass a world.
        for (auto* root : roots_) world_->awaken(*root);
    }
    void discard() {
        // The roots are enough, since the other objects of the file hang below them.
        for (auto* root : roots_) world_->destroy(*root);
        roots_.clear();
    }
    void setTemplateRoot(GameObject* root) { templateRoot_ = root; }
    // The templates being built, outermost first; one that reappears among its own children
    // would be built for ever.
    void enterTemplate(const std::string& name) {
        for (const auto& open : openTemplates_)
            if (open == name) fail("template \"" + name + "\" is placed among its own children");
        openTemplates_.push_back(name);
    }

private:
    void bindComponent(GameObject& object, const nlohmann::json& entry, std::size_t index);
    // Once every object and reference of the file is in place, asks the operation whether the
    // call's target (when the file or the world holds it) can take it.
    void checkWhenMade(const Call& c) {
        // Copies the file, object and field as they are now, because the context will have moved
        // on to other entries when the check runs.
        checks_.push_back([this, c, file = file, object = object, field = field] {
            GameObject* target = findObject(c.target);
            // A missing target is no error at load time: the call looks it up again when it runs.
            if (!target) return;
            std::vector<Component*> found;
            c.type->findAll(*target, found);
            for (const Component* component : found)
                if (const std::string problem = c.operation->check(*component); !problem.empty())
                    throw ContentError(file, object, field, c.describe() + " on \"" + c.target + "\": " + problem);
        });
    }

    ContentLibrary& lib_;
    World* world_;
    std::vector<std::function<void()>> deferred_;
    std::vector<std::function<void()>> checks_;
    // The topmost objects this file made. One left out of this list would be neither woken by
    // finish nor removed by discard.
    std::vector<GameObject*> roots_;
    // Set by instantiate once the tree is built, so it serves the lookups made during finish; it
    // stays null for scenes.
    GameObject* templateRoot_ = nullptr;
    std::vector<std::string> openTemplates_;
    // Raised on entry to build and lowered on normal return. A failure leaves it raised, which
    // does no harm because the context is given up then.
    int depth_ = 0;
};

// Makes one object from its JSON entry. A placed template is merged with its overrides first, then
// the keys are checked, and only then is the dormant object made and given its values, its
// components and, by recursion, its children. The context's object and field are moved along at
// each step so that an error points at the right place. Waking is left to finish.
GameObject& ContentLibrary::FileContext::build(const nlohmann::json& given, GameObject* parent,
                                               const std::string& parentPath) {
    field.clear();
    if (!given.is_object()) fail("an object entry must be a JSON object");
    // The level is counted before the test, so 64 nested levels pass and the 65th fails.
    if (++depth_ > kMaxObjectDepth) {
        object = parentPath;
        fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    }
    // Holds the merged tree of a placed template. It is declared out here because nodePtr points
    // at it for the rest of the method; a plain entry is read in place, without a copy.
    nlohmann::json instance;
    const nlohmann::json* nodePtr = &given;
    const bool placesTemplate = given.contains("template");
    if (placesTemplate) {
        // A template placed in a scene, with the scene's own overrides on top.
        object = parentPath;
        field = "template";
        if (!given["template"].is_string()) fail("expected a template name");
        const std::string name = given["template"].get<std::string>();
        if (!lib_.templateExists(name)) fail("no template \"" + name + "\"");
        enterTemplate(name);
        // This copies the cached tree, so the overrides change this placement and not later ones.
        instance = lib_.templateTree(name);
        nlohmann::json overrides = given;
        // applyOverrides refuses a "template" key, so it has to go first.
        overrides.erase("template");
        applyOverrides(instance, overrides, *this);
        nodePtr = &instance;
    }
    const nlohmann::json& node = *nodePtr;
    if (!node.contains("name") || !node["name"].is_string()) {
        object = parentPath;
        field = "name";
        fail("every object needs a \"name\" string");
    }
    const std::string name = node["name"].get<std::string>();
    // Builds the path shown in errors: "Menu" for a top-level object, "Menu/Close" for its child.
    object = parentPath.empty() ? name : parentPath + "/" + name;
    for (const auto& [key, value] : node.items())
        if (!objectKeys().count(key)) {
            field = key;
            fail("unknown key");
        }

    GameObject& o = world().createDormant(name, parent);
    // A copy made under an object already in the world is a root of this file too: it is woken
    // and its references are found like those of a top-level object.
    if (!parent || parent->awake()) roots_.push_back(&o);
    // Reads a key if the node has it and tells whether it did, so an absent key leaves the
    // object's default untouched. The type of out picks the codec.
    auto read = [&](const char* key, auto& out) {
        if (!node.contains(key)) return false;
        field = key;
        FieldCodec<std::decay_t<decltype(out)>>::read(node[key], out, *this);
        return true;
    };
    std::string tag;
    if (read("tag", tag)) o.setTag(tag);
    bool active = true;
    if (read("active", active)) o.setActive(active);
    Vec3 v;
    if (read("position", v)) o.transform().setLocalPosition(v);
    float rotation = 0;
    if (read("rotation", rotation)) o.transform().setLocalRotation(rotation);
    if (read("scale", v)) o.transform().setLocalScale(v);

    // Building a child moves object on to the child's path, so this copy is kept to build from and
    // to set it back.
    const std::string path = object;
    if (node.contains("components")) {
        field = "components";
        if (!node["components"].is_array()) fail("expected an array of components");
        std::size_t index = 0;
        for (const auto& entry : node["components"]) {
            object = path;
            bindComponent(o, entry, index++);
        }
    }
    if (node.contains("children")) {
        object = path;
        field = "children";
        if (!node["children"].is_array()) fail("expected an array of objects");
        for (const auto& child : node["children"]) build(child, &o, path);
    }
    // Taken off once the children are made, so a template may stand twice side by side but not
    // inside itself.
    if (placesTemplate) openTemplates_.pop_back();
    --depth_;
    return o;
}

// Adds one component and sets its fields. items() gives the keys in sorted order, not in the order
// of the file, so a field's reader cannot count on one written above it having been read. The
// object parameter hides the context's string of that name.
void ContentLibrary::FileContext::bindComponent(GameObject& object, const nlohmann::json& entry, std::size_t index) {
    field = "components[" + std::to_string(index) + "]";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        fail("a component needs a \"type\" string");
    const std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) fail("unknown component \"" + typeName + "\"");
    // Added before its fields are read, so a bad field leaves a half-filled component behind,
    // which goes when the caller discards the objects.
    Component& c = type->add(object);
    for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        field = typeName + "." + key;
        // This flag belongs to every component and is not among a type's bindings. The object is
        // still dormant, so setEnabled stores the flag without running a hook.
        if (key == "enabled") {
            bool on = true;
            FieldCodec<bool>::read(value, on, *this);
            c.setEnabled(on);
            continue;
        }
        const FieldBinding* binding = type->field(key);
        if (!binding) fail("unknown field");
        binding->read(c, value, *this);
    }
}

// --- ContentLibrary --------------------------------------------------------------------------

ContentLibrary::ContentLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
ContentLibrary::~ContentLibrary() = default;

void ContentLibrary::install(World& world) {
    // Both functions capture this, so the library must outlive the world's use of them.
    world.setSceneLoader([this](World& w, const std::string& name) { loadScene(w, name); });
    world.setTemplateFactory([this](World& w, const std::string& name, Vec3 position, float rotation,
                                    GameObject* parent) -> GameObject& {
        return instantiate(w, name, position, rotation, parent);
    });
    world.provide<ContentLibrary>(this);
}

// Text that was handed in wins over a file of the same path, and without a content folder it is
// the only source. An empty optional means not found, which differs from a file that is empty.
std::optional<std::string> ContentLibrary::readText(const std::string& relativePath) const {
    if (auto it = texts_.find(relativePath); it != texts_.end()) return it->second;
    if (contentDir_.empty()) return std::nullopt;
    std::ifstream in(contentDir_ / relativePath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reports a missing file and a syntax error alike as a ContentError naming the file, so callers
// have one type to catch.
nlohmann::json ContentLibrary::parseFile(const std::string& relativePath) const {
    auto text = readText(relativePath);
    if (!text) throw ContentError(relativePath, "", "", "file not found");
    try {
        return platform::BoundedJson::parse(*text);
    } catch (const platform::BoundedJson::Error& e) {
        throw ContentError(relativePath, "", "", e.what());
    }
}

bool ContentLibrary::sceneExists(const std::string& name) {
    // The name is tested first, so one that fails never becomes a path to open.
    return safeName(name) && readText("scenes/" + name + ".json").has_value();
}

bool ContentLibrary::templateExists(const std::string& name) {
    // A template that has been resolved counts as present without another look at its text.
    if (templates_.count(name)) return true;
    return safeName(name) && readText("templates/" + name + ".json").has_value();
}

void ContentLibrary::loadScene(World& world, const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    if (!sceneExists(name)) throw ContentError(file, "", "", "no scene \"" + name + "\"");
    // Parsed before any state changes, so a broken file leaves the recorded names and the scene
    // count as they were.
    const nlohmann::json scene = parseFile(file);
    spritesNamed_.clear();
    cuesNamed_.clear();
    ++scenesLoaded_;
    FileContext ctx(*this, &world, file);
    try {
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
            ctx.fail("a scene is {\"objects\": [...]}");
        for (const auto& node : scene["objects"]) ctx.build(node, nullptr, "");
        ctx.finish();
    } catch (...) {
        // Removes what was built before passing the error on, so a failed load does not leave half
        // a scene in the world.
        ctx.discard();
        throw;
    }
}

GameObject& ContentLibrary::instantiate(World& world, const std::string& templateName, Vec3 position, float rotation,
                                        GameObject* parent) {
    const std::string file = "templates/" + templateName + ".json";
    if (!templateExists(templateName)) throw ContentError(file, "", "", "no template \"" + templateName + "\"");
    const nlohmann::json& tree = templateTree(templateName);
    FileContext ctx(*this, &world, file);
    try {
        // build enters only the templates that an entry places, so the outermost one is entered
        // here. Without this, a template placed inside itself would be noticed one level later.
        ctx.enterTemplate(templateName);
        GameObject& root = ctx.build(tree, parent, "");
        ctx.setTemplateRoot(&root);
        root.setTemplateName(templateName);
        // Set after the build, to replace what the template's own JSON gave, and before finish, so
        // that the object is already in place when it wakes.
        root.transform().setPosition(position);
        root.transform().setRotation(rotation);
        ctx.finish();
        return root;
    } catch (...) {
        ctx.discard();
        throw;
    }
}

const nlohmann::json& ContentLibrary::templateTree(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    // The right side is evaluated first, so a template that fails to resolve leaves no entry. That
    // matters because templateExists takes an entry as proof that the template is there.
    return templates_[name] = resolveTemplate(name, 0);
}

// Resolves the base completely and then lays this file's own keys over it. If A has base B and B
// has base C, the tree starts as C, takes B's changes and then A's, so the most derived file has
// the last word.
nlohmann::json ContentLibrary::resolveTemplate(const std::string& name, int depth) {
    const std::string file = "templates/" + name + ".json";
    if (!safeName(name)) throw ContentError(file, "", "", "bad template name");
    if (depth > kMaxBaseDepth) throw ContentError(file, "", "base", "templates name each other as base in a loop");
    nlohmann::json j = parseFile(file);
    if (!j.is_object()) throw ContentError(file, "", "", "a template is a JSON object");
    if (!j.contains("base")) return j;
    if (!j["base"].is_string()) throw ContentError(file, "", "base", "expected a template name");
    const std::string baseName = j["base"].get<std::string>();
    if (!templateExists(baseName)) throw ContentError(file, "", "base", "no template \"" + baseName + "\"");
    nlohmann::json tree = resolveTemplate(baseName, depth + 1);
    // "base" has done its work, and applyOverrides would refuse it as a key.
    j.erase("base");
    // Merging touches only JSON, so no world is needed; the context is there to say where an error
    // lies.
    FileContext ctx(*this, nullptr, file);
    applyOverrides(tree, j, ctx);
    return tree;
}

// Changes tree in place. "set" reaches into components at a path, "children" adds to the list, and
// the other allowed keys replace the old value whole.
void ContentLibrary::applyOverrides(nlohmann::json& tree, const nlohmann::json& overrides, LoadContext& ctx) {
    // The keys come in sorted order, so "children" is handled before "set", and a path in "set"
    // can reach a child added by the same overrides.
    for (const auto& [key, value] : overrides.items()) {
        ctx.field = key;
        if (key == "set") {
            if (!value.is_object()) ctx.fail("expected {\"Child/Path\": {\"Component\": {fields}}}");
            for (const auto& [path, components] : value.items()) {
                ctx.object = path;
                nlohmann::json* node = findNode(tree, path);
                if (!node) ctx.fail("the base has no object \"" + path + "\"");
                if (!components.is_object()) ctx.fail("expected {\"Component\": {fields}}");
                // operator[] adds a null "components" when the object had none, and the next line
                // makes that an empty array.
                auto& list = (*node)["components"];
                if (list.is_null()) list = nlohmann::json::array();
                for (const auto& [type, fields] : components.items()) {
                    ctx.field = "set." + type;
                    if (!fields.is_object()) ctx.fail("expected an object of fields");
                    nlohmann::json* target = nullptr;
                    // The first component of the type gets the fields; a second one of the same
                    // type on that object cannot be reached this way.
                    for (auto& c : list)
                        if (c.value("type", "") == type) {
                            target = &c;
                            break;
                        }
                    // A type that the object lacks is added, so a variant can bring in new
                    // components as well as alter old ones.
                    if (!target) {
                        list.push_back({{"type", type}});
                        target = &list.back();
                    }
                    // Replaces field by field: {"a": 1, "b": 2} overridden with {"b": 3} keeps "a"
                    // at 1.
                    for (const auto& [f, v] : fields.items()) (*target)[f] = v;
                }
            }
            // The remaining keys concern the whole tree, so their errors must not point at the
            // last path of "set".
            ctx.object.clear();
        } else if (key == "children") {
            if (!value.is_array()) ctx.fail("expected an array of objects");
            // Children are appended and not merged by name: one with the name of an existing child
            // becomes a second child of that name.
            for (const auto& child : value) tree["children"].push_back(child);
        } else if (objectKeys().count(key) && key != "components" && key != "template") {
            tree[key] = value;
        } else {
            ctx.fail("a variant may set name, tag, active, position, rotation, scale, set and children");
        }
    }
}

// An unknown kind throws, while a known kind without such a file gives an empty AssetRef, so the
// caller decides what a missing asset means.
AssetRef ContentLibrary::asset(const std::string& kind, const std::string& name) {
    const std::string key = kind + ":" + name;
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    const AssetTypes::Kind* type = AssetTypes::instance().find(kind);
    if (!type) throw ContentError(key, "", "", "unknown asset kind \"" + kind + "\"");
    const std::string file = type->folder + "/" + name + ".json";
    // The empty result is not cached, so text added later under this name is still found.
    if (!safeName(name) || !readText(file)) return {};
    const nlohmann::json j = parseFile(file);
    FileContext ctx(*this, nullptr, file);
    auto loaded = type->load(j, ctx);
    // Stored only after the loader has returned, so one that throws leaves no entry behind.
    assets_[key] = loaded;
    return loaded;
}

// Parsed scenes are not cached, so there is nothing to drop here: the next load reads the new
// text.
void ContentLibrary::addScene(const std::string& name, const std::string& jsonText) { texts_["scenes/" + name + ".json"] = jsonText; }

void ContentLibrary::addTemplate(const std::string& name, const std::string& jsonText) {
    texts_["templates/" + name + ".json"] = jsonText;
    // Drops the tree resolved from earlier text, which templateTree would otherwise go on
    // returning.
    templates_.erase(name);
}

void ContentLibrary::addAsset(const std::string& kind, const std::string& name, const std::string& jsonText) {
    const AssetTypes::Kind* type = AssetTypes::instance().find(kind);
    if (!type) throw ContentError(kind + ":" + name, "", "", "unknown asset kind \"" + kind + "\"");
    texts_[type->folder + "/" + name + ".json"] = jsonText;
    // Holders of the old asset keep it alive through their shared pointer, and the next request
    // loads the new text.
    assets_.erase(kind + ":" + name);
}

// For a call that stands outside a scene or template, such as one in config.json; where takes the
// place of the file name in errors. The operation's check is not queued on this path.
Call ContentLibrary::parseCall(const nlohmann::json& j, const std::string& where) {
    FileContext ctx(*this, nullptr, where);
    return parseCall(j, ctx);
}

// Checks the form of the call and that its component type and operation exist, but not that the
// target object does, as that is looked up when the call runs.
Call ContentLibrary::parseCall(const nlohmann::json& j, LoadContext& ctx) const {
    if (!j.is_object() || !j.contains("target") || !j.contains("call") || !j["target"].is_string() ||
        !j["call"].is_string())
        ctx.fail("a call is {\"target\": \"@Object\", \"call\": \"Component.Operation\"}");
    const std::string target = j["target"].get<std::string>();
    const std::string call = j["call"].get<std::string>();
    if (target.empty() || target[0] != '@') ctx.fail("a call target starts with \"@\", got \"" + target + "\"");
    const auto dot = call.find('.');
    if (dot == std::string::npos) ctx.fail("a call is \"Component.Operation\", got \"" + call + "\"");
    // Splits at the first dot: "InGameUIManager.StartTimeCount" gives the type "InGameUIManager"
    // and the operation "StartTimeCount". Further dots stay in the operation's name.
    const std::string typeName = call.substr(0, dot), opName = call.substr(dot + 1);
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) ctx.fail("unknown component \"" + typeName + "\"");
    // This overload takes ctx so that operations defined by content are found too.
    const Operation* op = type->operation(opName, ctx);
    if (!op) ctx.fail("unknown operation \"" + call + "\"");
    Call c;
    // Call keeps the path without its "@", so "@UIManager" is stored as "UIManager".
    c.target = target.substr(1);
    c.type = type;
    c.operation = op;
    return c;
}

}  // namespace engine

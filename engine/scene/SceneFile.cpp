// Builds entity trees from scene data in two passes: first every entity and component (so references
// may point forwards), then every field value, resolving references. Faults are collected, not thrown.
#include "engine/scene/SceneFile.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <set>

#include "engine/app/Log.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

// Turns parsed scene data into entity trees and gathers faults as LoadError entries. A Builder
// creates the entities unwired, queues the field objects of their components, and sets the fields
// once the whole tree stands. The roots come back beside the errors, so the caller has to choose
// between waking them with Wire and throwing them away with DiscardUnwired, as Scene::Spawn does.
// ReadTemplates fills the table in which template references are looked up, so it must run before
// a build that names its entries. CheckTemplates builds trial copies and follows the template
// names they used to find circles.
std::string LoadError::ToString() const {
    if (pointer.empty()) return fmt::format("{}: {}", file, message);
    return fmt::format("{} at {}: {}", file, pointer, message);
}

// Every entry ends with a newline, the last one too; no errors give an empty string.
std::string FormatErrors(const std::vector<LoadError>& errors) {
    std::string out;
    for (const auto& e : errors) {
        out += e.ToString();
        out += '\n';
    }
    return out;
}

namespace detail {
namespace {

// Work left for the second pass. The pointers own nothing: `fields` points into the scene data
// being read, which must stay alive and unchanged until SetFields has run.
struct PendingComponent {
    Component* component;
    const Value* fields;
    std::string pointer;  // of the "fields" member
    Entity* entity;
};

// The state of one build. BuildEntities and BuildTemplate initialise it by position, so the order
// of the members matters to both. `file` is a reference, so the string has to outlive the builder.
struct Builder {
    Scene& scene;
    const std::string& file;
    // Stays null in a scene build, which is how ResolvePath knows to refuse "~" paths there.
    Entity* templateRoot = nullptr;
    // Absolute paths resolve among these roots (a scene being loaded next to the old one) or, when
    // null, among the scene's live roots.
    const std::vector<Entity*>* roots = nullptr;
    // When null, names are looked up in the scene's own table, and shared templates that get
    // loaded are added there.
    std::map<std::string, TemplateRef, std::less<>>* templates = nullptr;
    std::vector<PendingComponent> pending;
    std::vector<LoadError> errors;
    // Gets one entry per lookup, so a name may repeat, and names that could not be found are
    // listed too.
    std::vector<std::string> templatesUsed;

    void Error(const std::string& pointer, std::string message) { errors.push_back({file, pointer, std::move(message)}); }

    // Checks all three elements before writing, so `out` is untouched when the value is refused.
    // Numbers are narrowed from double to float.
    static bool ReadVec3(const Value& v, Vector3& out) {
        if (!v.IsArray() || v.Size() != 3) return false;
        for (std::size_t i = 0; i < 3; ++i)
            if (!v[i].IsNumber()) return false;
        out = {static_cast<float>(v[0].AsDouble()), static_cast<float>(v[1].AsDouble()), static_cast<float>(v[2].AsDouble())};
        return true;
    }

    // A faulty member is reported and skipped while the others are still applied. A member that is
    // absent leaves that part of the transform as the new entity had it.
    void ReadTransform(Entity& e, const Value& t, const std::string& ptr) {
        if (!t.IsObject()) return Error(ptr, std::string("expected an object, got ") + t.TypeName());
        for (const auto& [key, v] : t.Members()) {
            Vector3 vec;
            std::string p = ptr + "/" + JsonPointerEscape(key);
            if (key != "position" && key != "rotation" && key != "scale") {
                Error(p, "unknown transform member '" + key + "'; expected position, rotation or scale");
                continue;
            }
            if (!ReadVec3(v, vec)) {
                Error(p, "expected [x, y, z]");
                continue;
            }
            if (key == "position") e.transform().SetLocalPosition(vec);
            else if (key == "rotation") e.transform().SetLocalEulerAngles(vec);
            else e.transform().SetLocalScale(vec);
        }
    }

    // Creates one entity and, by recursion, its children. Null means that no entity was made, and
    // an error has then been recorded; Spawn relies on this. Other faults keep the entity and
    // carry on, so one run can report many of them. `ptr` grows with the depth: the third child of
    // the first entity is at "/entities/0/children/2" when the build began at "/entities".
    Entity* Build(const Value& v, Entity* parent, const std::string& ptr) {
        if (!v.IsObject()) {
            Error(ptr, std::string("expected an entity object, got ") + v.TypeName());
            return nullptr;
        }
        // Looked up ahead of the loop because the entity must exist before any other member can be
        // applied to it, wherever "name" stands in the object.
        const Value* name = v.Find("name");
        if (!name || !name->IsString()) {
            Error(ptr, "an entity needs a \"name\" string");
            return nullptr;
        }
        // Unwired, because Awake and OnEnable must not run before the second pass has set the
        // fields.
        Entity& e = scene.CreateEntity(name->AsString(), parent, false);
        for (const auto& [key, member] : v.Members()) {
            std::string p = ptr + "/" + JsonPointerEscape(key);
            if (key == "name") continue;
            if (key == "tag") {
                if (member.IsString()) e.SetTag(member.AsString());
                else Error(p, "expected a string");
            } else if (key == "active") {
                if (member.IsBool()) e.SetActive(member.AsBool());
                else Error(p, "expected true or false");
            } else if (key == "transform") {
                ReadTransform(e, member, p);
            } else if (key == "components") {
                ReadComponents(e, member, p);
            } else if (key == "children") {
                if (!member.IsArray()) {
                    Error(p, "expected an array of entities");
                    continue;
                }
                // A null result needs no handling here: the child's fault is already recorded and
                // its siblings are still built.
                for (std::size_t i = 0; i < member.Size(); ++i) Build(member[i], &e, p + "/" + std::to_string(i));
            } else if (key == "comment") {
                // Authors' notes.
            } else {
                auto hints = Suggest(key, {"name", "tag", "active", "transform", "components", "children", "comment"});
                Error(p, "unknown entity member '" + key + "'" + (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
            }
        }
        return &e;
    }

    void ReadComponents(Entity& e, const Value& list, const std::string& ptr) {
        if (!list.IsArray()) return Error(ptr, "expected an array of components");
        for (std::size_t i = 0; i < list.Size(); ++i) {
            const Value& c = list[i];
            std::string p = ptr + "/" + std::to_string(i);
            // An entry that is not an object is treated as one without a type, so a single message
            // covers both cases.
            const Value* type = c.IsObject() ? c.Find("type") : nullptr;
            if (!type || !type->IsString()) {
                Error(p, "a component needs a \"type\" string");
                continue;
            }
            auto component = scene.runtime().types().Create(type->AsString());
            if (!component) {
                auto hints = scene.runtime().types().SimilarTypeNames(type->AsString());
                Error(p + "/type", "unknown component type '" + type->AsString() + "'" +
                                       (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
                continue;
            }
            // Only remembered here. Reading the values now would fail for references to entities
            // that come later in the data.
            const Value* fields = nullptr;
            for (const auto& [key, member] : c.Members()) {
                if (key == "type" || key == "comment") continue;
                if (key == "fields") {
                    if (!member.IsObject()) Error(p + "/fields", "expected an object of field values");
                    else fields = &member;
                } else if (key == "enabled") {
                    if (member.IsBool()) component->SetEnabled(member.AsBool());
                    else Error(p + "/enabled", "expected true or false");
                } else {
                    Error(p + "/" + JsonPointerEscape(key), "unknown component member '" + key + "'; expected type, enabled or fields");
                }
            }
            // Ownership passes to the entity here, after "enabled" has been applied, so the
            // component joins with its final flag. The local pointer is empty from now on, which
            // is why the queue takes the address of the returned reference.
            Component& added = e.AddComponent(std::move(component));
            if (fields) pending.push_back({&added, fields, p + "/fields", &e});
        }
    }

    // Finds an entity by one of three forms: "." or "./Arm" starts at `self`, "~" or "~/Arm" at
    // the template's root, and anything else among the roots. Relies on all entities of the build
    // existing already, so it is only called through the contexts SetFields makes. On a failed
    // search it returns null and puts the reason in `why`.
    Entity* ResolvePath(Entity* self, std::string_view path, std::string& why) {
        Entity* base = nullptr;
        std::string_view rest = path;
        if (path == "." || path.rfind("./", 0) == 0) {
            base = self;
            // "./Arm" leaves "Arm"; "." and "./" leave nothing and so mean the entity itself.
            rest = path.size() > 2 ? path.substr(2) : std::string_view();
        } else if (path == "~" || path.rfind("~/", 0) == 0) {
            base = templateRoot;
            if (!base) {
                why = "'@~' refers to a template's root and is only allowed inside a template";
                return nullptr;
            }
            rest = path.size() > 2 ? path.substr(2) : std::string_view();
        }
        if (base && rest.empty()) return base;
        // Walk segment by segment so the message can say where the path broke.
        std::vector<Entity*> level;
        // A copy, since `level` is replaced by the children of each entity on the way down.
        if (base) level = base->children();
        else level = roots ? *roots : scene.roots();
        Entity* cur = nullptr;
        // The part of the path already passed, kept so that suggestions read as whole paths. For
        // "./Arm/Hand" the rest is 8 of 10 characters, so this starts as "./" and becomes "./Arm/"
        // after the first step.
        std::string walked = base ? std::string(path.substr(0, path.size() - rest.size())) : "";
        while (!rest.empty()) {
            auto slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            cur = nullptr;
            // Among siblings of the same name the first one wins. Entities waiting to be destroyed
            // are passed over, so a reference does not bind to one that is about to go.
            for (Entity* candidate : level)
                if (candidate->name() == part && !candidate->destroyPending()) {
                    cur = candidate;
                    break;
                }
            if (!cur) {
                std::vector<std::string> names;
                for (Entity* candidate : level) names.push_back(walked + candidate->name());
                auto hints = Suggest(walked + std::string(part), names);
                why = "entity path '" + std::string(path) + "' not found" +
                      (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?");
                return nullptr;
            }
            walked += std::string(part) + "/";
            level = cur->children();
        }
        return cur;
    }

    // The callbacks through which a field's reader resolves references. They capture this builder
    // and `self` by pointer, so the context must not be kept beyond the build.
    FieldContext MakeContext(Entity* self) {
        FieldContext ctx;
        ctx.resolveEntity = [this, self](std::string_view path, std::string& why) { return ResolvePath(self, path, why); };
        ctx.resolveAsset = [this](std::string_view kind, std::string_view name, std::string& why) {
            return scene.runtime().resources().Load(kind, name, why);
        };
        ctx.resolveTemplate = [this](std::string_view name, TemplateRef& out, std::string& why) {
            // Noted before the lookup, so the name is recorded whichever way it ends.
            // CheckTemplates needs these names to follow who spawns whom.
            templatesUsed.emplace_back(name);
            auto& table = templates ? *templates : scene.templates();
            if (auto it = table.find(name); it != table.end()) {
                out = it->second;
                return true;
            }
            return LoadSharedTemplate(name, out, why);
        };
        // An empty string means the operation exists. The component is looked for on the built
        // target, which works because components are all added before any field is read.
        ctx.checkOperation = [](Entity& target, std::string_view component, std::string_view op) -> std::string {
            Component* c = target.GetComponentByTypeName(component);
            if (!c) return "entity '" + target.Path() + "' has no " + std::string(component) + " component";
            if (!c->typeInfo()->FindOp(op)) {
                std::vector<std::string> names;
                for (const OpInfo* o : c->typeInfo()->AllOps()) names.push_back(o->name);
                auto hints = Suggest(op, names);
                return std::string(component) + " has no operation '" + std::string(op) + "'" +
                       (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?");
            }
            return {};
        };
        return ctx;
    }

    // Fallback for names missing from the table: reads the template from its own JSON file and
    // adds it to the table, so the next lookup finds it there without reading again. Its contents
    // are not checked here; that happens when it is built.
    bool LoadSharedTemplate(std::string_view name, TemplateRef& out, std::string& why) {
        std::string path;
        Value root;
        if (!scene.runtime().resources().ReadJson("templates/" + std::string(name) + ".json", root, path, why)) {
            // A file that exists but does not parse keeps its own message, as that is more useful
            // than "neither in". The test depends on the wording ReadJson uses, so the two must
            // change together.
            if (why.find("not valid JSON") == std::string::npos)
                why = "template '" + std::string(name) + "' is neither in this file's templates nor in content/templates/";
            return false;
        }
        auto data = std::make_shared<TemplateData>();
        data->name = std::string(name);
        data->file = path;
        data->entity = std::move(root);
        out.data = data;
        (templates ? *templates : scene.templates())[std::string(name)] = out;
        return true;
    }

    // The second pass. Faulty fields are reported and skipped, and the rest are still set. Must
    // run once the trees are complete, and while the scene data that the queue points into is
    // still alive.
    void SetFields() {
        for (const auto& p : pending) {
            const TypeInfo* type = p.component->typeInfo();
            for (const auto& [key, value] : p.fields->Members()) {
                std::string fp = p.pointer + "/" + JsonPointerEscape(key);
                const FieldInfo* field = type->FindField(key);
                if (!field) {
                    std::vector<std::string> names;
                    // Only fields that scene data may set are suggested; a hint at a run-time
                    // field would lead straight to the next error.
                    for (const FieldInfo* f : type->AllFields())
                        if (f->sceneSettable) names.push_back(f->name);
                    auto hints = Suggest(key, names);
                    Error(fp, "unknown field '" + key + "' of " + type->name +
                                  (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
                    continue;
                }
                if (!field->sceneSettable) {
                    Error(fp, "field '" + key + "' of " + type->name + " is run-time state and cannot be set from scene data");
                    continue;
                }
                // A fresh context for each field keeps its pointer and its errors apart from those
                // of other fields.
                FieldContext ctx = MakeContext(p.entity);
                ctx.pointer = fp;
                field->read(*p.component, value, ctx);
                // The reader gives its own pointer with each fault, so the place may lie deeper
                // than the field itself.
                for (auto& fault : ctx.errors) Error(fault.pointer, std::move(fault.message));
            }
        }
        pending.clear();
    }
};

}  // namespace

// Returns only the new roots, not the kept ones. Whatever was built is returned even when there
// are errors, and is still unwired.
BuildResult BuildEntities(Scene& scene, const Value& entities, const std::string& file, const std::string& pointer,
                          const BuildScope& scope) {
    Builder b{scene, file, nullptr, nullptr, nullptr, {}, {}, {}};
    BuildResult result;
    // Copied so the new roots can be appended without changing the caller's scope. The builder
    // points at this local list, so roots added below are visible to ResolvePath.
    std::vector<Entity*> roots = scope.keptRoots;
    b.roots = &roots;
    b.templates = scope.templates;
    if (!entities.IsArray()) {
        b.Error(pointer, "expected an array of entities");
    } else {
        for (std::size_t i = 0; i < entities.Size(); ++i)
            if (Entity* e = b.Build(entities[i], nullptr, pointer + "/" + std::to_string(i))) {
                result.roots.push_back(e);
                roots.push_back(e);
            }
        // Called after the loop, not inside it, so a field of the first root can refer to the last
        // one.
        b.SetFields();
    }
    result.errors = std::move(b.errors);
    return result;
}

// Without a scope, as in a spawn, absolute paths resolve among the scene's live roots and template
// names in the scene's table. `roots` is empty when the entity could not be created, and then
// there is at least one error.
BuildResult BuildTemplate(Scene& scene, const TemplateData& templ, Entity* parent, const BuildScope* scope) {
    Builder b{scene, templ.file, nullptr, nullptr, nullptr, {}, {}, {}};
    if (scope) {
        b.roots = &scope->keptRoots;
        b.templates = scope->templates;
    }
    BuildResult result;
    if (Entity* e = b.Build(templ.entity, parent, templ.pointer)) {
        // Early enough though the tree is already built: "~" paths are resolved only in SetFields.
        b.templateRoot = e;
        result.roots.push_back(e);
        b.SetFields();
    }
    result.errors = std::move(b.errors);
    result.templatesUsed = std::move(b.templatesUsed);
    return result;
}

namespace {

using TemplateUses = std::map<std::string, std::vector<std::string>, std::less<>>;

// The first circle of references reachable from `start`, as the chain of names that closes it; empty when
// there is none. Walked with an explicit stack: a chain of templates may be long.
std::vector<std::string> CircleFrom(const std::string& start, const TemplateUses& uses, std::set<std::string>& done) {
    // One template on the current chain. `name` points at `start` or at a key of `uses`, which
    // does not change during the walk, so the pointers stay valid while `path` grows.
    struct Step {
        const std::string* name;
        std::size_t next;  // index of the next reference to follow
    };
    std::vector<Step> path{{&start, 0}};
    // The same names as in `path`, held as a set so that meeting one again is found without
    // scanning the chain.
    std::set<std::string, std::less<>> onPath{start};
    while (!path.empty()) {
        Step& top = path.back();
        auto it = uses.find(*top.name);
        // Nothing left to follow from this template, so it closes no circle. `top` refers into
        // `path`, so its name has to be used before the pop.
        if (it == uses.end() || top.next >= it->second.size()) {
            done.insert(*top.name);
            onPath.erase(*top.name);
            path.pop_back();
            continue;
        }
        // The index moves on before anything is pushed, because push_back may reallocate `path`
        // and leave `top` dangling. `used` refers into `uses` and is not affected.
        const std::string& used = it->second[top.next++];
        if (onPath.count(used)) {
            std::vector<std::string> chain;
            // Drops the way that led into the circle: from a -> b -> c -> b the chain is b, c, b,
            // without a.
            auto from = std::find_if(path.begin(), path.end(), [&](const Step& s) { return *s.name == used; });
            for (; from != path.end(); ++from) chain.push_back(*from->name);
            chain.push_back(used);
            return chain;
        }
        // Templates that are already settled need no second walk, and a name without an entry in
        // `uses` has no references to follow.
        if (done.count(used) || !uses.count(used)) continue;
        onPath.insert(used);
        path.push_back({&uses.find(used)->first, 0});
    }
    return {};
}

}  // namespace

// Works in two stages: trial builds record which templates each one uses, then the circles are
// searched in that record. Shared templates join the table that `scope` names, so they are checked
// here only if that is the same table as `templates`.
void CheckTemplates(Scene& scene, std::map<std::string, TemplateRef, std::less<>>& templates,
                    const BuildScope& scope, std::vector<LoadError>& errors) {
    TemplateUses uses;
    // A probe may add shared templates to the table, before or after the one being probed.
    for (bool probedOne = true; probedOne;) {
        probedOne = false;
        // The table may grow during this loop. Inserting into a std::map leaves iterators valid,
        // but a name that sorts before the current one is missed by this pass, so another pass
        // follows whenever something was probed.
        for (const auto& [name, ref] : templates) {
            if (uses.count(name)) continue;
            auto probe = BuildTemplate(scene, *ref.data, nullptr, &scope);
            for (auto& e : probe.errors) errors.push_back(std::move(e));
            // The copies were never wired, so they leave without callbacks.
            for (Entity* r : probe.roots) scene.DiscardUnwired(*r);
            // Recorded even when the build had errors. Otherwise the template would be probed
            // again on each pass and the loop would not end.
            uses[name] = std::move(probe.templatesUsed);
            probedOne = true;
        }
    }
    std::set<std::string> done;
    for (const auto& [name, used] : uses) {
        if (done.count(name)) continue;
        // `done` is shared between the calls, so a part of the graph explored from one template is
        // not walked again from the next.
        std::vector<std::string> chain = CircleFrom(name, uses, done);
        if (chain.empty()) continue;
        std::string joined;
        for (const auto& link : chain) joined += (joined.empty() ? "" : " -> ") + link;
        // Cannot throw: the names in a chain are keys of `uses`, and those were taken from this
        // table.
        const TemplateData& first = *templates.at(chain.front()).data;
        errors.push_back({first.file, first.pointer,
                          "template '" + chain.front() + "' spawns itself (" + joined +
                              "), so its copies would multiply without end"});
        // Everything on this circle is now known; other circles are reported on their own.
        for (const auto& link : chain) done.insert(link);
    }
}

// Only stores the data; whether an entry is a proper entity shows when it is built. An entry
// replaces one of the same name already in `out`.
void ReadTemplates(const Value& templates, const std::string& file, std::map<std::string, TemplateRef, std::less<>>& out,
                   std::vector<LoadError>& errors) {
    if (!templates.IsObject()) {
        errors.push_back({file, "/templates", "expected an object of named templates"});
        return;
    }
    for (const auto& [name, entity] : templates.Members()) {
        auto data = std::make_shared<TemplateData>();
        data->name = name;
        data->file = file;
        // Faults found when the template is built later start from this pointer, so they name the
        // place in the scene file.
        data->pointer = "/templates/" + JsonPointerEscape(name);
        // Copied, so the template can be spawned after the parsed file is gone.
        data->entity = entity;
        out[name] = TemplateRef{data};
    }
}

void ReadAssets(Scene& scene, const Value& assets, const std::string& file, std::vector<LoadError>& errors) {
    if (!assets.IsObject()) {
        errors.push_back({file, "/assets", "expected an object of \"kind:name\" entries"});
        return;
    }
    for (const auto& [key, data] : assets.Members()) {
        std::string ptr = "/assets/" + JsonPointerEscape(key);
        // Splits at the first colon, so a name may contain more of them: "sound:ui:click" gives
        // the kind "sound" and the name "ui:click".
        auto colon = key.find(':');
        if (colon == std::string::npos) {
            errors.push_back({file, ptr, "asset names are \"kind:name\""});
            continue;
        }
        // Only the pointer is filled in. The resolvers for entities and templates stay unset, as
        // there is no entity here to resolve against.
        FieldContext ctx;
        ctx.pointer = ptr;
        scene.runtime().resources().AddFromValue(key.substr(0, colon), key.substr(colon + 1), data, ctx);
        for (auto& fault : ctx.errors) errors.push_back({file, fault.pointer, std::move(fault.message)});
    }
}

}  // namespace detail

Entity* Scene::Spawn(const TemplateRef& templ, Entity* parent) {
    if (!templ) {
        Log("spawn ignored: empty template");
        return nullptr;
    }
    // Any fault, even in a single field, rejects the whole copy, so a half-configured entity is
    // never woken. Only the first fault is logged.
    auto built = detail::BuildTemplate(*this, *templ.data, parent, nullptr);
    if (!built.errors.empty()) {
        for (Entity* r : built.roots) DiscardUnwired(*r);
        Log("spawn of template '" + templ.name() + "' failed: " + built.errors.front().ToString());
        return nullptr;
    }
    // Awake and OnEnable run inside this call, before the caller has the pointer.
    Wire(built.roots);
    // There is a root here, because a build that creates none reports an error and has returned
    // above.
    return built.roots.front();
}

}  // namespace engine

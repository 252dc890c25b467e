/*
 * Writes out a scene's state and the registered types by walking their type information, so new
 * types and fields appear without changes here. DumpScene visits entities depth-first and makes
 * repeated keys unique, so nothing overwrites an earlier entry.
 */
#include "engine/scene/SceneDump.hpp"

#include <map>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

Value DumpScene(const Scene& scene) {
    Value out = Value::MakeObject();
    std::map<std::string, int> seen;
    for (Entity* e : scene.AllEntities()) {
        std::string key = e->Path();
        // Counts by the plain path: a third entity at UI/Item gets the key UI/Item#3.
        int n = ++seen[key];
        if (n > 1) key += "#" + std::to_string(n);
        Value entry = Value::MakeObject();
        entry.Set("active", e->activeSelf());
        entry.Set("tag", e->tag());
        for (const auto& c : e->components()) {
            const TypeInfo* t = c->typeInfo();
            if (!t) continue;
            Value fields = Value::MakeObject();
            for (const FieldInfo* f : t->AllFields()) fields.Set(f->name, f->write(*c));
            std::string typeKey = t->name;
            // A second component of type T becomes T#2. Testing the entry itself also protects the
            // active and tag members from a type of the same name.
            for (int i = 2; entry.Has(typeKey); ++i) typeKey = t->name + "#" + std::to_string(i);
            entry.Set(typeKey, std::move(fields));
        }
        out.Set(key, std::move(entry));
    }
    return out;
}

std::string DescribeTypes(const TypeRegistry& registry) {
    std::string out;
    for (const TypeInfo* t : registry.All()) {
        out += t->name;
        if (t->base) out += " (" + t->base->name + ")";
        out += "\n";
        for (const FieldInfo* f : t->AllFields()) {
            out += "  field " + f->name + ": " + f->kind;
            // Class-wide takes precedence, so a field that is class-wide and also not settable is
            // marked only as class-wide.
            if (f->classWide) out += ", class-wide";
            else if (!f->sceneSettable) out += ", run-time state";
            out += "\n";
        }
        for (const OpInfo* o : t->AllOps()) {
            out += "  op    " + o->name + "(";
            if (o->arg != ArgKind::None) out += ArgKindName(o->arg);
            out += ")\n";
        }
    }
    return out;
}

}  // namespace engine

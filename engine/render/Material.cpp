/*
 * Stores material properties under integer ids and converts materials to and from their JSON form.
 * One table of names, shared by all materials, gives each name its id, and the colour and float
 * maps of a material are keyed by those ids. FromValue turns names into ids through the setters,
 * and ToValue turns them back through PropertyName.
 */
#include "engine/render/Material.hpp"

#include <memory>
#include <vector>

#include "engine/reflect/FieldTraits.hpp"

namespace engine {

namespace {

// A local static is built on first use, so the table is ready even for a call made while other
// statics are being set up.
std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names;
    return names;
}

// Reads an object of name -> value members into the material with `set`.
template <class V, class Set>
bool ReadProperties(const Value& data, const char* member, FieldContext& ctx, Set set) {
    const Value* props = data.Find(member);
    if (!props) return true;
    FieldPointerGuard g(ctx, member);
    if (!props->IsObject()) return detail::TypeError(ctx, "an object of named properties", *props), false;
    bool ok = true;
    for (const auto& [name, value] : props->Members()) {
        FieldPointerGuard gm(ctx, name);
        V v{};
        if (FieldTraits<V>::Read(value, v, ctx)) set(name, v);
        else ok = false;
    }
    return ok;
}

}  // namespace

// An id is the name's index in the table: the first name asked for gets 0, the next new one 1.
// Names are never removed, which keeps ids valid. Asking by name, even through HasColor or
// GetColor, adds an unknown name to the table.
int Material::PropertyToId(std::string_view name) {
    auto& names = PropertyNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

// The reference holds only until a new name is added, since growth of the table can move the
// strings.
const std::string& Material::PropertyName(int id) {
    static const std::string unknown;
    auto& names = PropertyNames();
    return id >= 0 && static_cast<std::size_t>(id) < names.size() ? names[static_cast<std::size_t>(id)] : unknown;
}

Color Material::GetColor(int id) const {
    // Uses find because operator[] would insert the missing property.
    auto it = colors_.find(id);
    return it == colors_.end() ? Color::White() : it->second;
}

float Material::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::FromValue(const Value& data, FieldContext& ctx) {
    if (!data.IsObject()) {
        detail::TypeError(ctx, "a material object", data);
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    bool ok = true;
    for (const auto& [name, value] : data.Members()) {
        // The two property groups are read after this loop; a comment is accepted but not kept.
        if (name == "colors" || name == "floats" || name == "comment") continue;
        FieldPointerGuard g(ctx, name);
        if (name == "shader") {
            ok = FieldTraits<std::string>::Read(value, m->shader, ctx) && ok;
        } else {
            ctx.Error("unknown member '" + name + "'; a material has shader, colors and floats");
            ok = false;
        }
    }
    // Read before `&& ok` is tested, so faults in every group are reported in one pass.
    ok = ReadProperties<Color>(data, "colors", ctx, [&](const std::string& n, Color c) { m->SetColor(n, c); }) && ok;
    ok = ReadProperties<float>(data, "floats", ctx, [&](const std::string& n, float f) { m->SetFloat(n, f); }) && ok;
    return ok ? m : nullptr;
}

// Properties are written by name because ids depend on the order in which a run first meets the
// names.
Value Material::ToValue() const {
    Value out = Value::MakeObject();
    if (!shader.empty()) out.Set("shader", shader);
    Value colors = Value::MakeObject();
    for (const auto& [id, c] : colors_) colors.Set(PropertyName(id), FieldTraits<Color>::Write(c));
    out.Set("colors", std::move(colors));
    Value floats = Value::MakeObject();
    for (const auto& [id, f] : floats_) floats.Set(PropertyName(id), f);
    out.Set("floats", std::move(floats));
    return out;
}

}  // namespace engine

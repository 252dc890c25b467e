// Scene files: JSON entity trees with components and their field values (docs/scene-format.md). The
// builder reports every fault with the file and the JSON pointer of the place, and a scene with faults is
// not started.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/reflect/Value.hpp"
#include "engine/scene/Template.hpp"

namespace engine {

class Entity;
class Scene;

struct LoadError {
    std::string file;
    std::string pointer;  // JSON pointer; empty for the whole file
    std::string message;
    // "content/scenes/x.json at /entities/3/components/0/fields/uiMove: entity path 'UI/Menu' not found"
    std::string ToString() const;
};

std::string FormatErrors(const std::vector<LoadError>& errors);

namespace detail {

// Builds (unwired) the entity trees of `entities` (an array of entity objects) or of one template entity.
// References resolve against the scene's roots and, for "@." paths, against the entity itself.
struct BuildResult {
    std::vector<Entity*> roots;
    std::vector<LoadError> errors;
    std::vector<std::string> templatesUsed;  // names of the templates its fields refer to, in order
};
// Where references of a build resolve: absolute paths among `keptRoots` (plus the new roots), template
// names in `templates` (null: the scene's table).
struct BuildScope {
    std::vector<Entity*> keptRoots;
    std::map<std::string, TemplateRef, std::less<>>* templates = nullptr;
};
BuildResult BuildEntities(Scene& scene, const Value& entities, const std::string& file, const std::string& pointer,
                          const BuildScope& scope);
BuildResult BuildTemplate(Scene& scene, const TemplateData& templ, Entity* parent, const BuildScope* scope);
// Checks every template of `templates` by building it once, unwired, and throwing the copy away; shared
// templates found on the way join the table and are checked too. Templates that refer to each other in a
// circle (a cloud whose spawner spawns the cloud) would grow without end once spawned, so each circle is
// a fault naming its chain ("cloud -> rain -> cloud").
void CheckTemplates(Scene& scene, std::map<std::string, TemplateRef, std::less<>>& templates,
                    const BuildScope& scope, std::vector<LoadError>& errors);
// Reads the "templates" member of a scene file.
void ReadTemplates(const Value& templates, const std::string& file, std::map<std::string, TemplateRef, std::less<>>& out,
                   std::vector<LoadError>& errors);
// Reads the "assets" member (inline assets by "kind:name").
void ReadAssets(Scene& scene, const Value& assets, const std::string& file, std::vector<LoadError>& errors);

}  // namespace detail

}  // namespace engine

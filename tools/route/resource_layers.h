// A resource folder made of others: the first folder, with each later one laid over it. Tests
// and the route tool play fixture scenes in the game's own resource folder this way, without
// copying it: the folder holds links only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lamplight {

// One folder or file laid at `at` (a path relative to the made folder, "" for its root).
struct ResourceLayer {
  std::filesystem::path from;
  std::filesystem::path at;
};

// Fills the folder `into` (made when missing; it should be empty) with links to the layers, in
// order: a file replaces what lies at its place; a folder is merged, entry by entry, into a
// folder that is already there, and made as a folder of links where nothing is. So
// `{assets, fixture}` gives the game's assets with the fixture's scenes beside (or instead of)
// the game's own, and its other folders merged the same way. Only files are links: a file that a
// run writes (a navigation cache built anew, written through a rename) replaces its link in the
// made folder and leaves the layer's file as it was. A scene laid over one of an earlier layer
// drops that scene's navigation cache (navmesh/NAME.navmesh) unless its own layer brings one:
// the cache belongs to the scene it replaces. False, with the reason in `error`, when a layer
// does not exist or a link cannot be made.
bool layResources(const std::filesystem::path& into, const std::vector<ResourceLayer>& layers,
                  std::string& error);

}  // namespace lamplight

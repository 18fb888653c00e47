#pragma once
// Kinds that screens still to be built will bring, which the kinds built so far must already
// know of: the few places that look them up do so through these names, so that a typo does
// not compile. When one of these kinds is built, its users look it up by type
// (`find<T>()`, `all<T>()`, `exists<T>()`) and its name leaves this list.
//
// The two campaign kinds that the play screen brings on from the layer above it keep their
// names here for good: they are the keys of the game's table of upper kinds
// (Game::create_upper); the play screen's kinds find the STORY button by its base in
// core/campaign_parents.hpp.
namespace vel::kinds {

inline constexpr char campaign_button[] = "campaign_button";        // the title's STORY button
inline constexpr char boss[] = "boss";                              // a boss entry's fight
inline constexpr char sound_options[] = "sound_options";            // the second corner icon

} // namespace vel::kinds

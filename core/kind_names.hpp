#pragma once
// Kinds that screens still to be built will bring, which the kinds built so far must already
// know of: the few places that look them up do so through these names, so that a typo does
// not compile. When one of these kinds is built, its users look it up by type
// (`find<T>()`, `all<T>()`, `exists<T>()`) and its name leaves this list.
namespace vel::kinds {

inline constexpr char campaign_button[] = "campaign_button";        // the title's STORY button
inline constexpr char boss[] = "boss";                              // a boss entry's fight
inline constexpr char mission_room_controller[] = "mission_room_controller";   // the campaign map
inline constexpr char sound_options[] = "sound_options";            // the second corner icon
inline constexpr char help_cutscene[] = "help_cutscene";            // the wait for lives
inline constexpr char ultimate_cutscene[] = "ultimate_cutscene";    // the ending

} // namespace vel::kinds

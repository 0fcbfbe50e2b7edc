// The synthesised sounds of the road's other vehicles: the police siren, a car horn, and the
// train's rumble and horn. Mono floats in -1..1 at Synth::SAMPLE_RATE, identical on every start.
#pragma once
#include <vector>

namespace Korvane::Synth {

// A seamless two-second loop of a two-tone siren: a high and a low note, half a second each.
std::vector<float> Siren();
// A short double-reed honk of two notes a third apart.
std::vector<float> Horn();
// A seamless two-second loop of a train rolling by: a low rumble and the wheels' clack on the joints.
std::vector<float> TrainRumble();
// A long three-note train horn that swells and fades.
std::vector<float> TrainHorn();

}  // namespace Korvane::Synth

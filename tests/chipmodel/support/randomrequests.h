#pragma once
// Random configurations the form can hold: a random preset, then chip mode and work mode
// chosen as the user chooses them (their rules run), then every field the form lets the
// user edit set to a random value inside its options or bounds, and random pipe addresses.
#include <random>
#include <string>

namespace zr::chipmodel::test {

// The generation request of one random configuration.
std::string randomRequest(std::mt19937& random);

} // namespace zr::chipmodel::test

#include "meta/MapFeature.h"

// Placeholders until the map work completes the class.
void MapFeature::Init() {}
bool MapFeature::IsEnabled() const { return true; }
void MapFeature::Construct(int) {}
void MapFeature::Hide() {}

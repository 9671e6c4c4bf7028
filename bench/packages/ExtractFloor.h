// The floor "pray extract" is measured against: the package read in one go,
// each compressed block inflated by one uncompress() into a buffer of its
// claimed size, and each FILE block's data written once to the file of its
// name. Durable writes go as every save here must, through a temporary that
// is flushed to disk and renamed over the file; plain ones straight to it.
// It trusts the file, so it is for the benchmark's own packages only.
#pragma once

#include <string>

bool ExtractFloor(const std::string& package, const std::string& folder, bool durable);

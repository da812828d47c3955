#pragma once
// The fitting stages, after the data: the linear parts, the networks, and the files.
#include "tools/train/stages.h"

namespace xq::train {

int stage_fit(const TrainConfig& config);
int stage_nets(const TrainConfig& config);
int stage_write(const TrainConfig& config);

}  // namespace xq::train

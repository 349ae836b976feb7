// The analysis layer: what every front end (CLI, R, Python) computes, once.
// Plain C++ over the re-entrant core: std::vector, structs, and Error for
// requests that cannot be carried out.
#ifndef HXPP_ANALYSIS_ANALYSIS_H
#define HXPP_ANALYSIS_ANALYSIS_H

#include "bootstrap.h"
#include "cluster_fit.h"
#include "envelope.h"
#include "error.h"
#include "estimate.h"
#include "fit.h"
#include "fitted_model.h"
#include "global_tests.h"
#include "grid_rule.h"
#include "models.h"
#include "parallel.h"
#include "progress.h"
#include "seeds.h"
#include "simulate.h"
#include "two_stage.h"
#include "uniform_mean.h"
#include "verdict.h"
#include "window.h"

#endif

# The overhead of a batch scheduler's chunk: future.batchtools's local
# backend runs each chunk as a job in an R process of its own (what a job
# on a Slurm node costs, the queue's wait aside). An envelope of a uniform
# pattern of 500 points against NSIM uniform simulations on one thread,
# sequentially and in K chunks; overhead per chunk = (chunked - sequential) / K.
# usage: Rscript bench/r_scaleout.R [NSIM] [K]   (the package and
# future.batchtools installed)
library(hxpp)
args <- as.integer(commandArgs(trailingOnly = TRUE))
nsim <- if (length(args) >= 1L) args[1L] else 400L
k <- if (length(args) >= 2L) args[2L] else 8L
set.seed(1)
p <- sim_uniform(500)
time_envelope <- function() {
  set.seed(2)
  t <- system.time(env <- lhat_envelope(p, nsim = nsim, cores = 1))[["elapsed"]]
  list(t = t, env = env)
}
options(future.cache.path = tempfile("hxpp-bench-"))
future::plan(future::sequential)
seq_run <- time_envelope()
future::plan(future.batchtools::batchtools_local)
options(hxpp.chunks = k)
chunked <- time_envelope()
stopifnot(identical(chunked$env, seq_run$env))
per_sim <- seq_run$t / nsim
per_chunk <- (chunked$t - seq_run$t) / k
cat(sprintf("sequential: %.2f s for %d simulations (%.2f ms each)\n", seq_run$t, nsim,
            1000 * per_sim))
cat(sprintf("batchtools_local, %d chunks: %.2f s; overhead %.2f s a chunk\n", k, chunked$t,
            per_chunk))
if (per_chunk > 0) {
  cat(sprintf("chunks of at least %.0f simulations keep the overhead under 10%%\n",
              ceiling(10 * per_chunk / per_sim)))
} else {
  cat("the overhead is below the run-to-run variation\n")
}

# Monte Carlo envelope tests of L-hat through the analysis layer, in its
# three steps: the seeds from R's stream in this session, the simulated
# curves in chunks under the user's future plan, then the tests, both bands
# and the verdict.

# The curves of the simulations with these seeds (a bins x length(seeds)
# matrix), in chunks of consecutive simulations, one future each under the
# user's future::plan(). A simulation depends on its seed alone, so the plan
# and the chunks decide where and when it runs, never what it gives.
envelope_curves <- function(spec, seeds, threads) {
  count <- chunk_count(length(seeds))
  chunks <- split(seq_along(seeds), ceiling(seq_along(seeds) * count / length(seeds)))
  out <- future.apply::future_lapply(unname(chunks), curves_chunk, spec = spec, seeds = seeds,
                                     threads = threads, future.seed = FALSE,
                                     future.packages = "hxpp", future.scheduling = 1)
  do.call(cbind, out)
}

# One chunk a worker of the plan, or option hxpp.chunks; 16 for backends
# without a limit on workers (batch schedulers: one job a chunk).
chunk_count <- function(nsim) {
  count <- getOption("hxpp.chunks", future::nbrOfWorkers())
  if (!is.finite(count)) count <- 16
  as.integer(max(1, min(count, nsim)))
}

# One chunk: runs wherever the plan sends it, with the package loaded there.
curves_chunk <- function(index, spec, seeds, threads) {
  layer("hxpp_envelope_curves", spec, seeds[index], threads)
}

# Threads a chunk runs on: cores when given; else, under a plan of one
# worker, the default of threads_arg, and one thread a future otherwise.
chunk_threads <- function(cores) {
  if (is.null(cores) && future::nbrOfWorkers() > 1) return(1L)
  threads_arg(cores, "cores")
}

lhat_envelope <- function(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, nsim = NULL,
                          model = c("uniform", "inhibition", "strauss", "cluster"),
                          r = NULL, c = NULL, longrun = TRUE, mean = NULL, radius = NULL,
                          test = c("erl", "mad", "dclf"),
                          alternative = c("two.sided", "less", "greater"), alpha = 0.05,
                          rmin = 0, deviation = NULL, cores = NULL, window = NULL) {
  p <- as_pattern(x, y, rect, window = window)
  la <- lhat_args(rmax, nbins, p$rect)
  if (is.null(nsim)) nsim <- layer("hxpp_defaults", p$rect)$nsim  # the same in every front end
  nsim <- check_count(nsim, "nsim", lower = 1, upper = 1e6)
  model <- match.arg(model)
  spec <- list(model = model_spec(model, r, c, mean, radius, longrun), rect = p$rect, n = p$n,
               nbins = la$nbins, rmax = la$rmax, grid = use_grid(), window = p$window)
  options <- list(test = match.arg(test), alternative = match.arg(alternative),
                  alpha = check_number(alpha, "alpha"), rmin = check_number(rmin, "rmin"),
                  deviation = if (!is.null(deviation)) match.arg(deviation, c("t", "model", "mean")))
  threads <- chunk_threads(cores)
  # Every argument is checked before the first draw from R's stream.
  layer("hxpp_check_envelope", spec, c(options, list(nsim = nsim)))
  announce_time(p, la, threads_arg(cores, "cores"), nsim + 1)
  observed <- estimate(p, la, threads_arg(cores, "cores"))
  seeds <- layer("hxpp_envelope_seeds", nsim)
  curves <- envelope_curves(spec, seeds, threads)
  tests <- layer("hxpp_envelope_tests", spec, observed$lhat, curves, options)
  structure(
    data.frame(t = observed$t, lhat = observed$lhat, centre = tests$centre,
               lo = tests$lo_global, hi = tests$hi_global,
               lo_pointwise = tests$lo_pointwise, hi_pointwise = tests$hi_pointwise,
               outside = tests$outside),
    class = c("hxpp_envelope", "data.frame"),
    model = model, model_text = tests$model, params = spec$model[-1L], nsim = nsim,
    rmin = tests$rmin, rmax = la$rmax, nbins = la$nbins, n = p$n, rect = p$rect, window = p$window,
    tested = observed$t[c(tests$first_bin + 1L, tests$end_bin)],
    test = tests$test, alternative = tests$alternative, alpha = tests$alpha,
    deviation = tests$deviation, global_envelope = tests$global_envelope,
    tests = data.frame(test = c("erl", "mad", "dclf"),
                       statistic = c(NA, tests$mad, tests$dclf),
                       p_value = c(tests$p_erl, tests$p_mad, tests$p_dclf)),
    p_value = switch(tests$test, erl = tests$p_erl, mad = tests$p_mad, dclf = tests$p_dclf),
    alpha_reachable = tests$alpha_reachable, verdict = tests$verdict)
}

plot.hxpp_envelope <- function(x, pointwise = FALSE, main = NULL, xlab = "t",
                               ylab = "L-hat(t)", ...) {
  if (is.null(main)) {
    main <- sprintf("L-hat: global envelope of %d %s simulations", attr(x, "nsim"),
                    attr(x, "model"))
  }
  band <- function(lo, hi, col) {
    ok <- is.finite(lo) & is.finite(hi)
    polygon(c(x$t[ok], rev(x$t[ok])), c(lo[ok], rev(hi[ok])), col = col, border = NA)
  }
  top <- max(c(x$hi, x$lhat, x$t, 0)[is.finite(c(x$hi, x$lhat, x$t, 0))])
  plot(x$t, x$lhat, type = "n", main = main, xlab = xlab, ylab = ylab,
       xlim = c(0, max(x$t, 0)), ylim = c(0, top), ...)
  band(x$lo, x$hi, "grey75")
  if (pointwise) band(x$lo_pointwise, x$hi_pointwise, "grey90")
  lines(x$t, x$centre, lty = 2)
  lines(x$t, x$lhat, lwd = 2)
  whose <- if (identical(attr(x, "global_envelope"), "mad")) "MAD" else "ERL"
  if (identical(attr(x, "test"), "dclf")) whose <- paste0(whose, "; DCLF has none")
  centre <- c(t = "L = t", model = "uniform model's mean of L-hat",
              mean = "mean of simulations")[[attr(x, "deviation")]]
  labels <- c("observed", sprintf("global envelope (%s)", whose),
              if (pointwise) "pointwise band", centre)
  fills <- c(NA, "grey75", if (pointwise) "grey90", NA)
  legend("topleft", labels, lty = c(1, NA, if (pointwise) NA, 2), lwd = c(2, NA, if (pointwise) NA, 1),
         pch = c(NA, 15, if (pointwise) 15, NA), col = c("black", fills[-c(1, length(fills))], "black"),
         pt.cex = 2, bty = "n")
  invisible(x)
}

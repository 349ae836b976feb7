# Monte Carlo envelopes of L-hat: nsim patterns of the observed size in the
# observed rectangle under a model with given parameters.

# A function that draws one pattern of the model from the current state of
# the stream (or of the built-in generator, for clusters).
simulator <- function(model, n, rect, a) {
  switch(model,
    uniform = function() uniform_points(n, rect),
    inhibition = function() inhibition_points(n, rect, a$r),
    strauss = function() strauss_points(uniform_points(n, rect), rect, a$c, a$r, a$longrun),
    cluster = function() cluster_points(n, rect, a$mean, a$radius))
}

model_args <- function(model, n, rect, r, c, longrun, mean, radius) {
  need_arg <- function(value, name) {
    if (is.null(value)) arg_error(name, sprintf("is needed by the %s model", model))
    value
  }
  switch(model,
    uniform = list(),
    inhibition = list(r = inhibition_args(n, rect, need_arg(r, "r"))),
    strauss = strauss_args(n, rect, need_arg(c, "c"), need_arg(r, "r"), longrun),
    cluster = cluster_args(n, rect, need_arg(mean, "mean"), need_arg(radius, "radius")))
}

run_simulations <- function(one, nsim, cores) {
  if (cores == 1L) return(lapply(seq_len(nsim), one))
  if (.Platform$OS.type == "windows") {
    cl <- parallel::makeCluster(cores)
    on.exit(parallel::stopCluster(cl))
    return(parallel::parLapply(cl, seq_len(nsim), one))
  }
  out <- parallel::mclapply(seq_len(nsim), one, mc.cores = cores)
  failed <- vapply(out, inherits, NA, what = "try-error")
  if (any(failed)) stop(attr(out[[which(failed)[1L]]], "condition"))
  out
}

lhat_envelope <- function(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, nsim = 99,
                          model = c("uniform", "inhibition", "strauss", "cluster"),
                          r = NULL, c = NULL, longrun = FALSE, mean = NULL,
                          radius = NULL, cores = 1) {
  p <- as_pattern(x, y, rect)
  la <- lhat_args(rmax, nbins, p$rect)
  nsim <- check_count(nsim, "nsim", lower = 1, upper = 1e6)
  cores <- check_count(cores, "cores", lower = 1, upper = 1024)
  model <- match.arg(model)
  a <- model_args(model, p$n, p$rect, r, c, longrun, mean, radius)
  observed <- khat(p, la$rmax, la$nbins)

  # Each simulation gets a seed of its own from R's stream, so the result is
  # the same whether the simulations run one after another or in parallel.
  # Cluster seeds become states of the built-in generator.
  seeds <- sample.int(2147483646L, nsim)
  saved <- get(".Random.seed", envir = globalenv())
  on.exit(assign(".Random.seed", saved, envir = globalenv()))
  if (model == "cluster") {
    state <- ppseeds()
    on.exit(ppseeds(state), add = TRUE)
  }
  simulate <- simulator(model, p$n, p$rect, a)
  one <- function(i) {
    if (model == "cluster") ppseeds(seeds[i]) else set.seed(seeds[i])
    k <- khat(c(simulate(), list(n = p$n, rect = p$rect)), la$rmax, la$nbins)
    c(k$lhat, k$maxdev)
  }
  sims <- matrix(unlist(run_simulations(one, nsim, cores)), ncol = nsim)
  m <- length(observed$t)
  curves <- sims[seq_len(m), , drop = FALSE]
  sim_maxdev <- sims[m + 1L, ]
  structure(
    data.frame(t = observed$t, lhat = observed$lhat,
               lo = apply(curves, 1L, min), hi = apply(curves, 1L, max)),
    class = c("hxpp_envelope", "data.frame"),
    model = model, nsim = nsim, maxdev = observed$maxdev, sim_maxdev = sim_maxdev,
    p_value = (1 + sum(sim_maxdev >= observed$maxdev)) / (nsim + 1),
    rmax = la$rmax, n = p$n, rect = p$rect)
}

plot.hxpp_envelope <- function(x, main = NULL, xlab = "t", ylab = "L-hat(t)", ...) {
  if (is.null(main)) {
    main <- sprintf("L-hat with the %s envelope of %d simulations",
                    attr(x, "model"), attr(x, "nsim"))
  }
  plot(x$t, x$lhat, type = "n", main = main, xlab = xlab, ylab = ylab,
       xlim = c(0, max(x$t, 0)), ylim = c(0, max(x$hi, x$lhat, x$t, 0)), ...)
  polygon(c(x$t, rev(x$t)), c(x$lo, rev(x$hi)), col = "grey85", border = NA)
  abline(0, 1, lty = 2)
  lines(x$t, x$lhat, lwd = 2)
  legend("topleft", c("observed", "envelope", "L = t"), lty = c(1, NA, 2),
         lwd = c(2, NA, 1), pch = c(NA, 15, NA), col = c("black", "grey85", "black"),
         pt.cex = c(1, 2, 1), bty = "n")
  invisible(x)
}

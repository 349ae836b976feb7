# Fitted models through the analysis layer: the cluster model fitted by
# minimum contrast, the parametric bootstrap of a fit, and the two-stage
# test of a fitted model. The bootstrap replicates and the second-stage
# patterns run in chunks under the user's future plan; each depends on its
# seed alone, so the plan decides where they run, never what they give.

cluster_fit <- function(x, y = NULL, rect = NULL, rmin = 0, rmax = NULL, nbins = 100,
                        q = 0.25, p = 2, threads = NULL, window = NULL) {
  pat <- as_pattern(x, y, rect, window = window)
  la <- lhat_args(rmax, nbins, pat$rect)
  spec <- list(kind = "cluster", rect = pat$rect, n = pat$n, grid = use_grid(),
               q = check_number(q, "q"), p = check_number(p, "p"),
               rmin = check_number(rmin, "rmin"), rmax = la$rmax, nbins = la$nbins)
  f <- .Call(hxpp_fit_cluster, pat$x, pat$y, spec, pat$window, threads_arg(threads))
  structure(c(f, list(n = pat$n, rect = pat$rect, window = pat$window, spec = spec,
                      pattern = pat)),
            class = "hxpp_cluster_fit")
}

# The fit's request for the layer, its values and its pattern.
fit_job <- function(fit, longrun) {
  if (inherits(fit, "hxpp_cluster_fit")) {
    return(list(spec = fit$spec, values = c(fit$mean, fit$radius), pattern = fit$pattern,
                names = c("mean", "radius")))
  }
  if (!inherits(fit, "hxpp_strauss_fit") || is.null(fit$pattern)) {
    arg_error("fit", "must come from strauss_fit or cluster_fit")
  }
  p <- fit$pattern
  list(spec = list(kind = "strauss", rect = p$rect, n = p$n, grid = use_grid(), r = fit$r,
                   ng = fit$ng, longrun = check_flag(longrun, "longrun")),
       values = fit$c, pattern = p, names = "c")
}

# fun(index) over 1 .. count in chunks of consecutive indices, one future
# each; the results in order.
chunked <- function(count, fun, ...) {
  k <- chunk_count(count)
  chunks <- split(seq_len(count), ceiling(seq_len(count) * k / count))
  future.apply::future_lapply(unname(chunks), fun, ..., future.seed = FALSE,
                              future.packages = "hxpp", future.scheduling = 1)
}

bootstrap_chunk <- function(index, spec, window, values, seeds, threads) {
  .Call(hxpp_bootstrap_estimates, spec, window, values, seeds[index], threads)
}

fit_bootstrap <- function(fit, nsim = 199, level = 0.95, longrun = TRUE, cores = NULL) {
  job <- fit_job(fit, longrun)
  nsim <- check_count(nsim, "nsim", lower = 2, upper = 1e7)
  level <- check_number(level, "level", 0, 1, lower_open = TRUE)
  if (level >= 1) arg_error("level", "must lie in (0, 1)")
  p <- job$pattern
  # Every argument is checked before the first draw from R's stream.
  .Call(hxpp_fit_estimate, p$x, p$y, job$spec, p$window)
  threads <- chunk_threads(cores)
  seeds <- .Call(hxpp_envelope_seeds, nsim)
  est <- do.call(cbind, chunked(nsim, bootstrap_chunk, spec = job$spec, window = p$window,
                                values = job$values, seeds = seeds, threads = threads))
  s <- .Call(hxpp_bootstrap_summary, job$spec$kind, job$values, est, level)
  estimates <- t(est)
  colnames(estimates) <- job$names
  structure(list(parameters = data.frame(parameter = job$names, estimate = s$estimate,
                                         se = s$se, lower = s$lower, upper = s$upper,
                                         mean = s$mean, bias = s$bias),
                 estimates = estimates, nsim = nsim, level = level, fit = fit),
            class = "hxpp_bootstrap")
}

second_stage_chunk <- function(index, spec, window, test, values, seeds, sizes, threads) {
  .Call(hxpp_second_stage_p, spec, window, test, values, seeds, sizes,
        c(min(index) - 1L, max(index)), threads)
}

fit_test <- function(fit, nsim = 99, nsim2 = nsim, rmax = NULL, nbins = 100,
                     test = c("erl", "mad", "dclf"),
                     alternative = c("two.sided", "less", "greater"), alpha = 0.05, rmin = 0,
                     deviation = NULL, longrun = TRUE, cores = NULL) {
  job <- fit_job(fit, longrun)
  p <- job$pattern
  s1 <- check_count(nsim, "nsim", lower = 1, upper = 1e5)
  s2 <- check_count(nsim2, "nsim2", lower = 1, upper = 1e5)
  la <- lhat_args(rmax, nbins, p$rect)
  options <- list(test = match.arg(test), alternative = match.arg(alternative),
                  alpha = check_number(alpha, "alpha"), rmin = check_number(rmin, "rmin"),
                  deviation = if (!is.null(deviation)) match.arg(deviation, c("t", "mean")))
  spec_test <- c(list(nbins = la$nbins, rmax = la$rmax), options)
  est <- .Call(hxpp_fit_estimate, p$x, p$y, job$spec, p$window)
  v <- est$values
  model <- if (job$spec$kind == "strauss") {
    model_spec("strauss", r = job$spec$r, c = v[1], longrun = job$spec$longrun)
  } else {
    model_spec("cluster", mean = v[1], radius = v[2])
  }
  env <- list(model = model, rect = p$rect, n = p$n, nbins = la$nbins, rmax = la$rmax,
              grid = job$spec$grid, window = p$window)
  .Call(hxpp_check_envelope, env, options)
  threads <- chunk_threads(cores)
  observed <- estimate(p, la, threads_arg(cores, "cores"))
  seeds <- .Call(hxpp_envelope_seeds, s1 + 2L * s2)
  curves <- envelope_curves(env, seeds[seq_len(s1)], threads)
  second <- unlist(chunked(s2, second_stage_chunk, spec = job$spec, window = p$window,
                           test = spec_test, values = v, seeds = seeds,
                           sizes = c(s1, s2), threads = threads))
  r <- .Call(hxpp_two_stage_combine, job$spec, p$window, spec_test, est, observed, curves,
             seeds, c(s1, s2), second)
  structure(
    data.frame(t = observed$t, lhat = observed$lhat, centre = r$centre, lo = r$lo, hi = r$hi,
               outside = r$outside),
    class = c("hxpp_fit_test", "data.frame"),
    model_text = r$model, nsim = s1, nsim2 = s2, test = options$test,
    alternative = options$alternative, alpha = options$alpha, p_value = r$p_adjusted,
    p_first = r$p_first, alpha_adjusted = r$alpha_adjusted, second_p = second,
    verdict = list(kind = r$kind, text = r$verdict, detail = r$detail), n = p$n)
}

format.hxpp_cluster_fit <- function(x, ...) {
  c(sprintf("Cluster model by minimum contrast (%d points): mean = %s parents, radius = %s",
            x$n, format(signif(x$mean, 6L)), format(signif(x$radius, 6L))),
    sprintf("kappa = %s per unit area; contrast %s over %s <= t <= %s (q = %s, p = %s)",
            num(x$kappa), num(x$contrast), num(x$spec$rmin), num(x$spec$rmax), num(x$spec$q),
            num(x$spec$p)),
    if (!is.null(x$window)) sprintf("in %s", window_text(x$window)),
    x$note)
}

print.hxpp_cluster_fit <- function(x, ...) print_lines(x, ...)

plot.hxpp_cluster_fit <- function(x, main = "Cluster model fitted by minimum contrast",
                                  xlab = "t", ylab = "K(t)", ...) {
  plot(x$t, x$khat, type = "l", lwd = 2, main = main, xlab = xlab, ylab = ylab,
       ylim = range(c(0, x$khat, x$kfit)), ...)
  lines(x$t, x$kfit, lty = 2, col = "red")
  lines(x$t, pi * x$t^2, lty = 3, col = "grey40")
  legend("topleft", c("K-hat", "fitted cluster K", "pi t^2"), lty = c(1, 2, 3),
         lwd = c(2, 1, 1), col = c("black", "red", "grey40"), bty = "n")
  invisible(x)
}

digits6 <- function(x) vapply(x, function(v) format(signif(v, 6L)), "")

format.hxpp_bootstrap <- function(x, ...) {
  d <- x$parameters
  c(sprintf("Parametric bootstrap: %d replicates, %s%% percentile intervals", x$nsim,
            format(100 * x$level)),
    sprintf("  %-7s %s  SE %s  [%s, %s]  bias %s", d$parameter, digits6(d$estimate),
            num(d$se), digits6(d$lower), digits6(d$upper), num(d$bias)))
}

print.hxpp_bootstrap <- function(x, ...) print_lines(x, ...)

format.hxpp_fit_test <- function(x, ...) {
  c(sprintf("Two-stage %s test of the fitted %s: %d simulations, %d refitted patterns",
            toupper(attr(x, "test")), attr(x, "model_text"), attr(x, "nsim"),
            attr(x, "nsim2")),
    sprintf("adjusted p = %s (first stage p = %s); envelope at alpha* = %s",
            num(attr(x, "p_value")), num(attr(x, "p_first")), num(attr(x, "alpha_adjusted"))),
    sprintf("verdict: %s", attr(x, "verdict")$text), attr(x, "verdict")$detail)
}

print.hxpp_fit_test <- function(x, ...) print_lines(x, ...)

plot.hxpp_fit_test <- function(x, main = NULL, xlab = "t", ylab = "L-hat(t)", ...) {
  # The model with its fitted values goes below a short title: together
  # they are too wide for a figure 5 inches across.
  model_line <- is.null(main)
  if (model_line) main <- "Two-stage test of the fitted model"
  ok <- is.finite(x$lo) & is.finite(x$hi)
  plot(x$t, x$lhat, type = "n", main = main, xlab = xlab, ylab = ylab,
       ylim = c(0, max(c(x$hi[ok], x$lhat, 0))), ...)
  polygon(c(x$t[ok], rev(x$t[ok])), c(x$lo[ok], rev(x$hi[ok])), col = "grey75", border = NA)
  lines(x$t, x$centre, lty = 2)
  if (nrow(x) > 0L) lhat_steps(x$t, x$lhat, lwd = 2)
  if (model_line) mtext(attr(x, "model_text"), side = 3, line = 0.4, cex = 0.9)
  legend("topleft", c("observed", "adjusted global envelope", "mean of simulations"),
         lty = c(1, NA, 2), lwd = c(2, NA, 1), pch = c(NA, 15, NA),
         col = c("black", "grey75", "black"), pt.cex = 2, bty = "n")
  invisible(x)
}

summary.hxpp_cluster_fit <- function(object, ...) {
  data.frame(parameter = c("mean", "radius", "kappa"),
             estimate = c(object$mean, object$radius, object$kappa))
}

summary.hxpp_bootstrap <- function(object, ...) object$parameters

summary.hxpp_fit_test <- function(object, ...) {
  a <- attributes(object)
  list(p_value = a$p_value, p_first = a$p_first, alpha_adjusted = a$alpha_adjusted,
       nsim = a$nsim, nsim2 = a$nsim2, verdict = a$verdict$text,
       second_p = c(min = min(a$second_p), mean = mean(a$second_p), max = max(a$second_p)))
}

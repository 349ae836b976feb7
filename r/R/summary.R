# The summary functions G, F, J and g of a pattern, and envelope tests of
# one or several summary functions (L, G, F, J, g) from one set of
# simulations, through the analysis layer.

summary_spec <- function(p, rmax, nbins, functions, eps = NULL, dimxy = NULL,
                         bandwidth = NULL, stoyan = 0.15, estimator = "km",
                         f_estimator = "km") {
  la <- lhat_args(rmax, nbins, p$rect)
  if (!is.null(dimxy)) {
    dimxy <- vapply(dimxy, check_count, 0L, name = "dimxy", lower = 1)
    if (length(dimxy) != 2L) arg_error("dimxy", "must hold two pixel counts c(nx, ny)")
  }
  list(rect = p$rect, window = p$window, n = p$n, nbins = la$nbins, rmax = la$rmax,
       grid = use_grid(), functions = functions,
       eps = if (is.null(eps)) 0 else check_number(eps, "eps", lower = 0),
       nx = if (is.null(dimxy)) 0L else dimxy[1L], ny = if (is.null(dimxy)) 0L else dimxy[2L],
       bandwidth = if (is.null(bandwidth)) 0 else check_number(bandwidth, "bandwidth", lower = 0),
       stoyan = check_number(stoyan, "stoyan", lower = 0),
       g_estimator = estimator, f_estimator = f_estimator)
}

summary_fun <- function(name, x, y, rect, rmax, nbins, threads, window, ...) {
  p <- as_pattern(x, y, rect, window = window)
  spec <- summary_spec(p, rmax, nbins, name, ...)
  k <- .Call(hxpp_summary, p$x, p$y, spec, threads_arg(threads))[[1L]]
  cols <- switch(name, G = list(rs = k$rs, km = k$km, han = k$han),
                 F = list(rs = k$rs, km = k$km), J = list(km = k$km), g = list(iso = k$value))
  structure(data.frame(t = k$t, cols, theo = k$theo),
            class = c("hxpp_fun", "data.frame"), fun = name, n = p$n, rect = p$rect,
            window = p$window, units = p$units, rmax = spec$rmax, nbins = spec$nbins,
            raster = c(k$nx, k$ny), test_points = k$test_points, bandwidth = k$bandwidth)
}

gest <- function(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, threads = NULL,
                 window = NULL) {
  summary_fun("G", x, y, rect, rmax, nbins, threads, window)
}

fest <- function(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, eps = NULL, dimxy = NULL,
                 threads = NULL, window = NULL) {
  summary_fun("F", x, y, rect, rmax, nbins, threads, window, eps = eps, dimxy = dimxy)
}

jest <- function(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, eps = NULL, dimxy = NULL,
                 threads = NULL, window = NULL) {
  summary_fun("J", x, y, rect, rmax, nbins, threads, window, eps = eps, dimxy = dimxy)
}

pcfest <- function(x, y = NULL, rect = NULL, rmax = NULL, nbins = 100, bandwidth = NULL,
                   stoyan = 0.15, threads = NULL, window = NULL) {
  summary_fun("g", x, y, rect, rmax, nbins, threads, window, bandwidth = bandwidth,
              stoyan = stoyan)
}

fun_label <- function(name) {
  switch(name, L = "L-hat", G = "G (nearest-neighbour distances)", F = "F (empty space)",
         J = "J = (1 - G) / (1 - F)", g = "g (pair correlation)")
}

# The column the tests and plots use.
fun_value <- function(x) {
  switch(attr(x, "fun"), G = x$km, F = x$km, J = x$km, g = x$iso)
}

summary.hxpp_fun <- function(object, ...) {
  a <- attributes(object)
  structure(list(fun = a$fun, n = a$n, rect = a$rect, window = a$window, units = a$units,
                 rmax = a$rmax,
                 nbins = a$nbins, bins = nrow(object), raster = a$raster,
                 test_points = a$test_points, bandwidth = a$bandwidth),
            class = "summary.hxpp_fun")
}

format.summary.hxpp_fun <- function(x, ...) {
  extra <- switch(x$fun,
                  F = , J = sprintf("F from %s test points of a %d x %d raster",
                                    format(x$test_points), x$raster[1L], x$raster[2L]),
                  g = sprintf("Epanechnikov kernel of half-width %s, isotropic correction",
                              num(x$bandwidth)),
                  G = "estimators rs (border), km (Kaplan-Meier), han (Hanisch)")
  c(sprintf("%s of %d points in %s, t up to %s in %d bins", fun_label(x$fun), x$n,
            area_text(x$rect, x$window, x$units), num(x$rmax), x$bins), extra)
}

format.hxpp_fun <- function(x, ...) format(summary(x))

print.hxpp_fun <- function(x, ...) {
  cat(format(x), sprintf("columns %s; as.data.frame() gives the table",
                         paste(names(x), collapse = ", ")), sep = "\n")
  invisible(x)
}

print.summary.hxpp_fun <- print_lines

plot.hxpp_fun <- function(x, main = NULL, xlab = NULL, ylab = NULL, ...) {
  name <- attr(x, "fun")
  if (is.null(xlab)) xlab <- axis_label("t", x)
  if (is.null(main)) main <- fun_label(name)
  if (is.null(ylab)) ylab <- sprintf("%s(t)", name)
  v <- fun_value(x)
  top <- max(c(v, x$theo, 1)[is.finite(c(v, x$theo, 1))])
  plot(x$t, v, type = "l", lwd = 2, main = main, xlab = xlab, ylab = ylab,
       xlim = c(0, max(x$t, 0)), ylim = c(0, top), ...)
  lines(x$t, x$theo, lty = 2)
  legend("topleft", c("estimate", "uniform (Poisson) model"), lty = c(1, 2), lwd = c(2, 1),
         bty = "n")
  invisible(x)
}

as.fv.hxpp_fun <- function(x) {
  need_spatstat("spatstat.explore")
  name <- attr(x, "fun")
  d <- data.frame(r = x$t, theo = x$theo, x[setdiff(names(x), c("t", "theo"))])
  est <- setdiff(names(d), c("r", "theo"))
  spatstat.explore::fv(d, argu = "r", ylab = substitute(f(r), list(f = as.name(name))),
                       valu = if ("km" %in% est) "km" else est[1L], fmla = . ~ r,
                       alim = c(0, max(x$t)), labl = c("r", "%s[pois](r)", sprintf("hat(%%s)[%s](r)", est)),
                       desc = c("distance argument r", "theoretical Poisson %s",
                                sprintf("%s estimate of %%s", est)),
                       fname = name)
}

summary_envelope <- function(x, y = NULL, rect = NULL, functions = c("L", "G", "F"),
                             rmax = NULL, nbins = 100, nsim = 99,
                             model = c("uniform", "inhibition", "strauss", "cluster"),
                             r = NULL, c = NULL, longrun = TRUE, mean = NULL, radius = NULL,
                             test = c("erl", "mad", "dclf"),
                             alternative = c("two.sided", "less", "greater"), alpha = 0.05,
                             rmin = 0, eps = NULL, dimxy = NULL, bandwidth = NULL,
                             stoyan = 0.15, cores = NULL, window = NULL) {
  p <- as_pattern(x, y, rect, window = window)
  nsim <- check_count(nsim, "nsim", lower = 1, upper = 1e6)
  model <- match.arg(model)
  spec <- summary_spec(p, rmax, nbins, as.character(functions), eps = eps, dimxy = dimxy,
                       bandwidth = bandwidth, stoyan = stoyan)
  spec$model <- model_spec(model, r, c, mean, radius, longrun)
  options <- list(test = match.arg(test), alternative = match.arg(alternative),
                  alpha = check_number(alpha, "alpha"), rmin = check_number(rmin, "rmin"),
                  deviation = NULL)
  # Every argument is checked before the first draw from R's stream.
  .Call(hxpp_check_envelope, spec, options)
  .Call(hxpp_summary_curves, spec, integer(0), 1L)
  seeds <- .Call(hxpp_envelope_seeds, nsim)
  threads <- chunk_threads(cores)
  count <- chunk_count(length(seeds))
  chunks <- split(seq_along(seeds), ceiling(seq_along(seeds) * count / length(seeds)))
  parts <- future.apply::future_lapply(
    unname(chunks), function(index, spec, seeds, threads) {
      .Call(hxpp_summary_curves, spec, seeds[index], threads)
    }, spec = spec, seeds = seeds, threads = threads, future.seed = FALSE,
    future.packages = "hxpp", future.scheduling = 1)
  curves <- lapply(seq_along(spec$functions),
                   function(f) do.call(cbind, lapply(parts, `[[`, f)))
  res <- .Call(hxpp_summary_tests, p$x, p$y, spec, curves, options, threads_arg(cores, "cores"))
  tables <- lapply(res$functions, function(f) {
    d <- data.frame(t = f$curve$t, value = f$curve$value, theo = f$curve$theo,
                    lo = f$lo_global, hi = f$hi_global, lo_pointwise = f$lo_pointwise,
                    hi_pointwise = f$hi_pointwise, outside = f$outside)
    if (isTRUE(res$combined)) {
      name <- f$curve$name
      d$lo_combined <- res$bands$lo[[name]]
      d$hi_combined <- res$bands$hi[[name]]
      d$outside_combined <- res$bands$outside[[name]]
    }
    d
  })
  tests <- do.call(rbind, lapply(res$functions, function(f) {
    data.frame(fun = f$curve$name, p_erl = f$p_erl, mad = f$mad, p_mad = f$p_mad,
               dclf = f$dclf, p_dclf = f$p_dclf)
  }))
  rownames(tests) <- NULL
  structure(list(curves = tables, tests = tests, p_combined = res$p_combined,
                 verdict = res$verdict),
            class = "hxpp_summary_envelope", functions = spec$functions, model = model,
            model_text = res$model, nsim = nsim, alpha = options$alpha,
            test = options$test, alternative = options$alternative, n = p$n, rect = p$rect,
            window = p$window, rmax = spec$rmax)
}

summary.hxpp_summary_envelope <- function(object, ...) {
  a <- attributes(object)
  structure(list(functions = a$functions, model_text = a$model_text, nsim = a$nsim,
                 n = a$n, rect = a$rect, window = a$window, tests = object$tests,
                 p_combined = object$p_combined, verdict = object$verdict),
            class = "summary.hxpp_summary_envelope")
}

format.summary.hxpp_summary_envelope <- function(x, ...) {
  each <- sprintf("%s: ERL p = %s, MAD p = %s, DCLF p = %s", x$tests$fun, num(x$tests$p_erl),
                  num(x$tests$p_mad), num(x$tests$p_dclf))
  c(sprintf("envelope tests of %s for %d points in %s against %d simulations of %s",
            paste(x$functions, collapse = ", "), x$n, area_text(x$rect, x$window), x$nsim,
            x$model_text),
    each,
    if (is.finite(x$p_combined)) sprintf("combined ERL test p = %s", num(x$p_combined)),
    sprintf("verdict: %s; %s", x$verdict$text, x$verdict$detail))
}

format.hxpp_summary_envelope <- function(x, ...) format(summary(x))
print.hxpp_summary_envelope <- function(x, ...) {
  cat(format(x), sep = "\n")
  invisible(x)
}
print.summary.hxpp_summary_envelope <- print_lines

plot.hxpp_summary_envelope <- function(x, ...) {
  fs <- attr(x, "functions")
  old <- graphics::par(mfrow = c(1L, length(fs)))
  on.exit(graphics::par(old))
  for (i in seq_along(fs)) {
    d <- x$curves[[i]]
    lo <- if (is.null(d$lo_combined)) d$lo else d$lo_combined
    hi <- if (is.null(d$hi_combined)) d$hi else d$hi_combined
    ok <- is.finite(lo) & is.finite(hi)
    top <- max(c(d$value, hi, d$theo)[is.finite(c(d$value, hi, d$theo))])
    plot(d$t, d$value, type = "n", main = fun_label(fs[i]), xlab = "t",
         ylab = sprintf("%s(t)", fs[i]), ylim = c(0, top), ...)
    polygon(c(d$t[ok], rev(d$t[ok])), c(lo[ok], rev(hi[ok])), col = "grey75", border = NA)
    lines(d$t, d$theo, lty = 2)
    lines(d$t, d$value, lwd = 2)
  }
  invisible(x)
}

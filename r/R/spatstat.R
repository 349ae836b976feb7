# Interplay with spatstat. spatstat.geom and spatstat.explore are suggested
# only: the methods below are registered for their generics (as.ppp, as.fv)
# when those packages are loaded, and nothing else in the package needs them.

need_spatstat <- function(pkg) {
  if (!requireNamespace(pkg, quietly = TRUE)) {
    stop(sprintf("package '%s' is needed for this; install it first", pkg), call. = FALSE)
  }
}

as.ppp.hxpp_pattern <- function(X, ..., fatal = TRUE) {
  need_spatstat("spatstat.geom")
  rect <- attr(X, "rect")
  w <- attr(X, "window")
  if (!is.null(w)) return(spatstat.geom::ppp(X$x, X$y, window = window_owin(w)))
  spatstat.geom::ppp(X$x, X$y, xrange = rect[1:2], yrange = rect[3:4])
}

# An fv object from the columns of d (r first) with their plot labels and
# descriptions; valu is the column spatstat treats as the function's value.
lhat_fv <- function(d, valu, labl, desc, rmax) {
  need_spatstat("spatstat.explore")
  spatstat.explore::fv(d, argu = "r", ylab = quote(L(r)), valu = valu, fmla = . ~ r,
                       alim = c(0, rmax), labl = c("r", labl),
                       desc = c("distance argument r", desc), fname = "L")
}

as.fv.hxpp_lhat <- function(x) {
  lhat_fv(data.frame(r = x$t, theo = x$t, iso = x$lhat), "iso",
          c("%s[pois](r)", "hat(%s)[iso](r)"),
          c("theoretical Poisson %s", "isotropic-corrected estimate of %s"),
          max(x$t, attr(x, "rmax")))
}

as.fv.hxpp_envelope <- function(x) {
  uniform <- attr(x, "model") == "uniform"
  centre <- if (uniform) "theo" else "mmean"
  d <- data.frame(r = x$t, obs = x$lhat, centre = x$centre, lo = x$lo, hi = x$hi,
                  plo = x$lo_pointwise, phi = x$hi_pointwise)
  names(d)[3L] <- centre
  f <- lhat_fv(d, "obs",
               c("hat(%s)[obs](r)", if (uniform) "%s[theo](r)" else "bar(%s)(r)",
                 "hat(%s)[lo](r)", "hat(%s)[hi](r)", "hat(%s)[plo](r)", "hat(%s)[phi](r)"),
               c("observed value of %s",
                 switch(attr(x, "deviation"), t = "theoretical value of %s, t",
                        model = "the uniform model's mean of %s",
                        mean = "mean of the simulated %s"), "lower global envelope of %s",
                 "upper global envelope of %s", "lower pointwise band of %s",
                 "upper pointwise band of %s"),
               max(x$t, attr(x, "rmax")))
  spatstat.explore::fvnames(f, ".") <- c("obs", centre, "hi", "lo")
  spatstat.explore::fvnames(f, ".s") <- c("lo", "hi")
  f
}

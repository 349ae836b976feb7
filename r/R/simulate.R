# Pattern simulations through the analysis layer. Uniform, inhibition and
# Strauss patterns come from R's random stream (set.seed makes them
# reproducible); cluster patterns come from the library's built-in generator
# (see ppseeds()).

# A model for the analysis layer: its kind and the parameters given (each a
# single number or NULL); the layer checks that the kind has the parameters
# it needs, each in range, and that n points of it fit in the rectangle.
model_spec <- function(kind, r = NULL, c = NULL, mean = NULL, radius = NULL, longrun = TRUE) {
  given <- function(value, name) if (is.null(value)) NULL else check_number(value, name)
  list(kind = kind, r = given(r, "r"), c = given(c, "c"), mean = given(mean, "mean"),
       radius = given(radius, "radius"), longrun = check_flag(longrun, "longrun"))
}

# n points of the model in the rectangle or window of region (see sim_region), from
# R's stream or, for clusters, the built-in generator.
simulate_pattern <- function(model, n, region) {
  p <- .Call(hxpp_simulate, model, region$rect, region$window, check_count(n, "n"),
             use_grid())
  pattern_frame(p$x, p$y, region$rect, region$like, region$window)
}

sim_uniform <- function(n, rect = c(0, 1, 0, 1), window = NULL) {
  simulate_pattern(model_spec("uniform"), n, sim_region(rect, window))
}

sim_inhibition <- function(n, rect = c(0, 1, 0, 1), r, window = NULL) {
  simulate_pattern(model_spec("inhibition", r = r), n, sim_region(rect, window))
}

sim_strauss <- function(n, rect = c(0, 1, 0, 1), c, r, start = NULL, longrun = TRUE,
                        window = NULL) {
  model <- model_spec("strauss", r = r, c = c, longrun = longrun)
  if (is.null(start)) return(simulate_pattern(model, n, sim_region(rect, window)))
  given <- if (missing(rect) && is.null(window)) NULL else sim_region(rect, window)
  p <- as_pattern(start, NULL, given$rect, name = "start")
  if (!is.null(given$window) || !is.null(p$window)) {
    arg_error("start", "must lie in a rectangle: a chain from a start pattern runs in rectangles only")
  }
  if (!missing(n) && !identical(check_count(n, "n"), p$n)) {
    arg_error("n", "must equal the number of points of `start`")
  }
  like <- if (!is.null(given)) given$like else if (inherits(start, "ppp")) start
  out <- .Call(hxpp_strauss_chain, model, p$rect, p$x, p$y, use_grid())
  pattern_frame(out$x, out$y, p$rect, like)
}

sim_cluster <- function(n, rect = c(0, 1, 0, 1), mean, radius, window = NULL) {
  simulate_pattern(model_spec("cluster", mean = mean, radius = radius), n,
                   sim_region(rect, window))
}

# The built-in generator: its state and its variates.

check_state <- function(value) {
  check_count(value, "value", lower = 1, upper = 2147483646)
}

ppseeds <- function(value) {
  if (missing(value)) {
    return(.C("hxpp_ppseeds", value = 0L, 0L, PACKAGE = "hxpp")$value)
  }
  value <- check_state(value)
  invisible(.C("hxpp_ppseeds", value = value, 1L, PACKAGE = "hxpp")$value)
}

ranf <- function(n = 1) {
  n <- check_count(n, "n")
  .C("hxpp_ranf", n, u = double(n), PACKAGE = "hxpp")$u
}

# Means above this make the generator's single-precision product of uniforms
# run into the underflow of exp(-mean).
poisson_mean_limit <- 80

ipoiss <- function(n = 1, mean) {
  n <- check_count(n, "n")
  mean <- check_number(mean, "mean", lower = 0, upper = poisson_mean_limit)
  .C("hxpp_ipoiss", n, as.single(mean), k = integer(n), PACKAGE = "hxpp")$k
}

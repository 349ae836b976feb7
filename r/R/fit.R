# The Strauss model by pseudo-likelihood, through the analysis layer: the
# score at trial values of c, and the fit that solves it for its zero in
# [0, 1].

# ng defaults to the layer's grid, the same in every front end.
default_ng <- function(rect) layer("hxpp_defaults", rect)$ng

strauss_score <- function(x, y = NULL, rect = NULL, c, r, ng = NULL, target = NULL,
                          window = NULL) {
  p <- as_pattern(x, y, rect, window = window)
  if (is.null(ng)) ng <- default_ng(p$rect)
  if (!is.numeric(c) || length(c) == 0L || any(!is.finite(c)) || any(c < 0)) {
    arg_error("c", "must be finite numbers >= 0")
  }
  if (!is.null(target)) target <- check_number(target, "target")
  layer("hxpp_strauss_score", p$x, p$y, p$rect, p$window, as.double(c), check_number(r, "r"),
        check_count(ng, "ng"), target, use_grid())
}

strauss_fit <- function(x, y = NULL, rect = NULL, r, ng = NULL, window = NULL) {
  p <- as_pattern(x, y, rect, window = window)
  if (is.null(ng)) ng <- default_ng(p$rect)
  f <- layer("hxpp_fit_strauss", p$x, p$y, p$rect, p$window, check_number(r, "r"),
             check_count(ng, "ng"), use_grid())
  structure(c(f[c("c", "r", "ng", "target", "sign_change")],
              list(score = c(lower = f$score_lower, upper = f$score_upper), lower = f$lower,
                   evaluations = f$evaluations, note = f$note, n = p$n, rect = p$rect,
                   window = p$window, pattern = p)),
            class = "hxpp_strauss_fit")
}

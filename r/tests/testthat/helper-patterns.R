unit <- c(0, 1, 0, 1)

# Squared distances of all pairs, as the library compares them.
pair_d2 <- function(p) {
  d <- as.matrix(stats::dist(cbind(p$x, p$y)))^2
  d[upper.tri(d)]
}

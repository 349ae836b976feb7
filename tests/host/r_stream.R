# R's side of r_stream_identity.sh: the variates of set.seed(SEED); runif(),
# then a uniform pattern in the rectangle made from set.seed(SEED) the way the
# library's hxpdata makes it (x of each point, then its y; u * width + lower).
# usage: Rscript r_stream.R SEED COUNT N XL XU YL YU
a <- commandArgs(trailingOnly = TRUE)
seed <- as.integer(a[1]); count <- as.integer(a[2]); n <- as.integer(a[3])
b <- as.numeric(a[4:7])
set.seed(seed)
u <- runif(count)
set.seed(seed)
v <- matrix(runif(2 * n), nrow = 2)
x <- v[1, ] * (b[2] - b[1]) + b[1]
y <- v[2, ] * (b[4] - b[3]) + b[3]
cat(sprintf("%a", c(u, x, y)), sep = "\n")

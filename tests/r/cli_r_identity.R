# usage: Rscript cli_r_identity.R DATA REGION|WINDOW.csv "CLI MODEL OPTIONS"
# The envelope of the CLI's settings through the R package, written as JSON
# with every double in 17 significant digits (exact on reading).
args <- commandArgs(trailingOnly = TRUE)
library(hxpp)
d <- utils::read.csv(args[1])
# The region: xl,xu,yl,yu, or a window file of vertices with a ring column.
area <- if (grepl("[.]csv$", args[2])) {
  v <- utils::read.csv(args[2])
  list(window = lapply(split(v[c("x", "y")], factor(v$ring, unique(v$ring))), as.list))
} else {
  list(rect = as.numeric(strsplit(args[2], ",")[[1]]))
}
words <- strsplit(trimws(args[3]), " +")[[1]]
words <- words[nzchar(words)]
opt <- list()
i <- 1L
while (i <= length(words)) {
  key <- sub("^--", "", words[i])
  if (key == "short") {
    opt$longrun <- FALSE
    i <- i + 1L
    next
  }
  value <- words[i + 1L]
  num <- suppressWarnings(as.numeric(value))
  opt[[key]] <- if (is.na(num)) value else num
  i <- i + 2L
}
set.seed(17)
e <- do.call(lhat_envelope, c(list(d$x, d$y), area, list(nsim = 39, cores = 2), opt))
a <- attributes(e)
num <- function(v) {
  s <- ifelse(is.finite(v), sprintf("%.17g", v), "null")
  paste0("[", paste(s, collapse = ","), "]")
}
str <- function(s) paste0('"', gsub('"', '\\\\"', s), '"')
tests <- a$tests
cat("{",
    '"t":', num(e$t), ',"lhat":', num(e$lhat),
    ',"lo_global":', num(e$lo), ',"hi_global":', num(e$hi),
    ',"lo_pointwise":', num(e$lo_pointwise), ',"hi_pointwise":', num(e$hi_pointwise),
    ',"outside":', num(e$outside),
    ',"mad":', num(tests$statistic[2]), ',"dclf":', num(tests$statistic[3]),
    ',"p_erl":', num(tests$p_value[1]), ',"p_mad":', num(tests$p_value[2]),
    ',"p_dclf":', num(tests$p_value[3]), ',"p_value":', num(a$p_value),
    ',"verdict":', str(a$verdict$text), ',"detail":', str(a$verdict$detail),
    "}\n", sep = "")

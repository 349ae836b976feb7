# usage: Rscript summary_identity.R DATA REGION|WINDOW.csv MODEL_ARGS...
# summary_envelope over L, G, F, J and g after set.seed(17), written as JSON
# (doubles in 17 significant digits) for the comparison with the CLI's
# `hxpp envelope --functions L,G,F,J,g --seed 17`.
args <- commandArgs(trailingOnly = TRUE)
library(hxpp)
d <- utils::read.csv(args[1])
area <- if (grepl("[.]csv$", args[2])) {
  v <- utils::read.csv(args[2])
  list(window = lapply(split(v[c("x", "y")], factor(v$ring, unique(v$ring))), as.list))
} else {
  list(rect = as.numeric(strsplit(args[2], ",")[[1]]))
}
model <- if (length(args) >= 3) eval(parse(text = paste0("list(", args[3], ")"))) else list()
set.seed(17)
e <- do.call(summary_envelope, c(list(d$x, d$y), area,
                                 list(functions = c("L", "G", "F", "J", "g"), nsim = 39,
                                      nbins = 25, dimxy = c(40, 40), cores = 2), model))
num <- function(v) {
  s <- ifelse(is.finite(v), sprintf("%.17g", v), "null")
  paste0("[", paste(s, collapse = ","), "]")
}
cols <- c("value", "lo", "hi", "lo_pointwise", "hi_pointwise", "outside", "lo_combined",
          "hi_combined", "outside_combined")
parts <- vapply(seq_along(e$curves), function(i) {
  f <- e$curves[[i]]
  paste0('"', e$tests$fun[i], '":{',
         paste0('"', cols, '":', vapply(cols, function(k) num(f[[k]]), ""), collapse = ","),
         ',"p_erl":', num(e$tests$p_erl[i]), ',"p_mad":', num(e$tests$p_mad[i]),
         ',"p_dclf":', num(e$tests$p_dclf[i]), "}")
}, "")
cat("{", paste(parts, collapse = ","), ',"p_combined":', num(e$p_combined),
    ',"verdict":"', e$verdict$text, '","detail":"', e$verdict$detail, '"}\n', sep = "")

# The classic data sets shipped in inst/extdata, with their rectangles.
example_rects <- list(cells = c(0, 1, 0, 1), japanesepines = c(0, 1, 0, 1),
                      redwood = c(0, 1, -1, 0))

hxpp_example <- function(name = c("cells", "japanesepines", "redwood")) {
  name <- match.arg(name)
  file <- system.file("extdata", paste0(name, ".csv"), package = "hxpp", mustWork = TRUE)
  d <- read.csv(file)
  pattern_frame(d$x, d$y, example_rects[[name]])
}

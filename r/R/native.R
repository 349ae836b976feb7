# Makes rect the study region of the following .C calls of library routines.
set_region <- function(rect) {
  invisible(.C("hxrect", as.double(rect), PACKAGE = "hxpp"))
}

# .Call of an entry over the analysis layer.
layer <- function(name, ...) .Call(name, ..., PACKAGE = "hxpp")

# FALSE keeps the layer from the grid variants (options(hxpp.grid = FALSE));
# they give the same results, only the time differs.
use_grid <- function() !identical(getOption("hxpp.grid", TRUE), FALSE)

# Threads of the layer: the argument, else option hxpp.threads, else the
# cores available to this R session (future::availableCores(), which
# honours R CMD check's limit, mc.cores and batch schedulers' allocations).
# 0 means all cores of the machine that runs the work.
threads_arg <- function(threads, name = "threads") {
  if (is.null(threads)) threads <- getOption("hxpp.threads", future::availableCores())
  check_count(threads, name, lower = 0, upper = 1024)
}

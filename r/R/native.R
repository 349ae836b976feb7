# Makes rect the study region of the following .C calls of library routines.
set_region <- function(rect) {
  invisible(.C("hxrect", as.double(rect), PACKAGE = "hxpp"))
}

# The entries over the analysis layer are called as .Call(hxpp_name, ...):
# useDynLib(.registration = TRUE) makes each registered name an object of
# this namespace.

# A long call's progress through progressr (suggested only): report(done,
# total) for the layer, which calls it on this thread about every 0.1 s, and
# finish() once the call is over. Each stage (a new total) is a progressor of
# 1000 steps. Without progressr, report is NULL and the layer only checks
# for interrupts.
progress_reporter <- function() {
  if (!requireNamespace("progressr", quietly = TRUE)) {
    return(list(report = NULL, finish = function() invisible()))
  }
  p <- NULL
  shown <- 0L
  of <- -1
  advance <- function(k) {
    if (k > shown) p(amount = k - shown)
    shown <<- max(shown, k)
  }
  report <- function(done, total) {
    if (is.null(p) || total != of) {
      if (!is.null(p)) advance(1000L)
      p <<- progressr::progressor(steps = 1000L, on_exit = FALSE)
      shown <<- 0L
      of <<- total
    }
    advance(if (total > 0) min(1000L, as.integer(1000 * done / total)) else 0L)
    invisible(TRUE)
  }
  list(report = report, finish = function() if (!is.null(p)) advance(1000L))
}

# Runs call(report) with a progress reporter, finished however it ends.
with_progress_report <- function(call) {
  r <- progress_reporter()
  on.exit(r$finish())
  call(r$report)
}

# Work the C++ layers stopped on Ctrl-C ends as R's own interrupts do: the
# condition "interrupt" (tryCatch(..., interrupt = ) catches it, try() does
# not), then back to the top level.
signal_interrupt <- function() {
  cond <- structure(class = c("interrupt", "condition"),
                    list(message = "interrupted", call = NULL))
  signalCondition(cond)
  invokeRestart("abort")
}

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

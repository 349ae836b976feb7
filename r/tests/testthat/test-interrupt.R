# Ctrl-C during long work: a child R session sent SIGINT during a long
# L-hat, fit, simulation or envelope gets R's interrupt condition (not an
# error: try() lets it through, tryCatch(interrupt = ) catches it, and an
# options(error = ) handler does not run), and the session then gives the
# same numbers as before. The wait is a liveness bound, not a timing.

child_script <- '
library(hxpp)
small <- function() {
  set.seed(4)
  p <- sim_strauss(300, c = 0.3, r = 0.03)
  c(p$x, lhat(p)$lhat, strauss_fit(p, r = 0.03)$c)
}
before <- small()
set.seed(1)
big <- sim_uniform(200000)
calls <- list(lhat = function() lhat(big, threads = 2),
              fit = function() strauss_fit(big, r = 0.05, ng = 3000),
              simulation = function() sim_strauss(100000, c = 0.5, r = 0.01),
              envelope = function() lhat_envelope(big, nsim = 99, cores = 2))
options(error = function() cat("error handler\n"))
cat("ready\n")
res <- tryCatch({ try(calls[[commandArgs(TRUE)[1]]]()); "finished" },
                interrupt = function(e) paste("interrupted", class(e)[1]))
cat(res, "\n")
cat(if (identical(before, small())) "same" else "different", "\n")
'

run_interrupted <- function(what) {
  script <- tempfile(fileext = ".R")
  out <- tempfile()
  writeLines(child_script, script)
  rscript <- file.path(R.home("bin"), "Rscript")
  libs <- paste(.libPaths(), collapse = .Platform$path.sep)
  pid <- as.integer(system(sprintf("R_LIBS=%s %s %s %s > %s 2>&1 & echo $!", shQuote(libs),
                                   shQuote(rscript), shQuote(script), what, shQuote(out)),
                           intern = TRUE))
  text <- function() if (file.exists(out)) readLines(out, warn = FALSE) else character()
  wait_for <- function(done, seconds) {
    for (i in seq_len(seconds * 20)) {
      if (done()) return(TRUE)
      Sys.sleep(0.05)
    }
    FALSE
  }
  started <- wait_for(function() any(text() == "ready"), 120)
  Sys.sleep(0.5)
  tools::pskill(pid, tools::SIGINT)
  ended <- wait_for(function() length(grep("same|different", text())) > 0, 60)
  if (!ended) tools::pskill(pid, tools::SIGKILL)
  # The child's own lines (long work may also announce its expected time).
  lines <- trimws(text())
  list(started = started, ended = ended,
       text = grep("^(ready|interrupted|finished|same|different|error handler)", lines, value = TRUE))
}

test_that("SIGINT stops long work as an R interrupt and the session goes on", {
  skip_on_os("windows")
  for (what in c("lhat", "fit", "simulation", "envelope")) {
    r <- run_interrupted(what)
    expect_true(r$started, info = what)
    expect_true(r$ended, info = what)
    expect_identical(r$text, c("ready", "interrupted interrupt", "same"), info = what)
  }
})

test_that("progress goes to progressr while the numbers stay the same", {
  skip_if_not_installed("progressr")
  old <- options(progressr.enable = TRUE)
  on.exit(options(old))
  p <- hxpp_example("redwood")
  plain <- lhat(p)
  seen <- 0
  progressr::with_progress(
    withCallingHandlers(got <- lhat(p), progression = function(c) seen <<- seen + 1),
    handlers = progressr::handler_void())
  expect_identical(got, plain)
  expect_gt(seen, 0)
})

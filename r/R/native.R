# The library's routines as registered with R (see src/registration.cpp).
# A build over a library that lacks a routine does not register it; calling a
# function that needs it then stops with a clear message.

available <- function(routine) {
  is.loaded(routine, PACKAGE = "hxpp", type = "C")
}

need <- function(routine) {
  if (!available(routine)) {
    stop(sprintf("this build of hxpp lacks the library routine %s", routine),
         call. = FALSE)
  }
}

# Makes rect the study region of the following library calls.
set_region <- function(rect) {
  need("hxrect")
  invisible(.C("hxrect", as.double(rect), PACKAGE = "hxpp"))
}

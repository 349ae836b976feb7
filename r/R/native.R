# Makes rect the study region of the following library calls.
set_region <- function(rect) {
  invisible(.C("hxrect", as.double(rect), PACKAGE = "hxpp"))
}

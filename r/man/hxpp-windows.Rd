\name{hxpp-windows}
\alias{hxpp-windows}
\title{Study Areas of Any Shape}
\description{
  Every function that takes a rectangle \code{rect} also takes a
  \code{window}: one or more closed rings of vertices. A point lies inside
  when it lies inside an odd number of rings, so a ring inside a ring is a
  hole, whichever way either runs. L-hat uses the isotropic edge correction
  of the window, the simulations draw inside it and the Strauss fit scores
  the grid locations inside it, as the command-line tool's \code{--window}
  does: for the same seed the results are the same.
}
\details{
  A window is given as
  \itemize{
    \item a \pkg{spatstat} \code{owin} of type \code{"polygonal"} (its
      \code{bdry} rings; the orientation of its holes is not needed) or
      \code{"rectangle"}, or a \code{ppp} object whose window is taken;
    \item a list of rings, each a list or data frame with \code{x} and
      \code{y}, or one such ring. A ring's last vertex joins its first; a
      repeated first vertex at the end is dropped. Each ring needs 3 or more
      finite vertices and the window some area.
  }
  A \code{ppp} with a polygonal window, or a pattern that a simulator
  returned in a window, is analysed in its window without further
  arguments; \code{rect} and \code{window} exclude each other. Points
  outside the window are an error. Defaults that depend on the rectangle
  (\code{rmax}, the bins used) take the window's bounding box. Masks are not
  supported. The Strauss chain from a \code{start} pattern runs in
  rectangles only.
}
\examples{
ell <- list(x = c(0, 2, 2, 1, 1, 0), y = c(0, 0, 1, 1, 2, 2))
set.seed(1)
p <- sim_uniform(100, window = ell)
p
plot(p)
summary(lhat(p))
}

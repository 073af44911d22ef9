# Set-up and everyday commands. Every target first installs what is missing (a no-op when all
# packages are present).
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps bench-deps build run test asan-test tsan-test fuzz bench format-check clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	./scripts/run-quarvelo.sh

test: build
	ctest --preset default

asan-test: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# The collection tests under ThreadSanitizer, for the search's read-ahead workers.
tsan-test: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	./scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS)

format-check: deps
	./scripts/check-format.sh

bench-deps:
	./scripts/install-deps.sh --bench

bench: build bench-deps
	./bench/run-benchmarks.sh

clean:
	rm -rf build
